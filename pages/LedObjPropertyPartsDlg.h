#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

#include <QStringList>

struct LOGFONTW;
struct LogFontRecord;
class QBoxLayout;

// Base of the pages of areas drawn from parts (clock, date, count-down, sensors, dynamic): the
// builders of the controls these pages share, each bound to one member of the area.
//
// Each control writes its own member only, and only when the user changed it. Sizes and faces
// select exactly; a stored value a list does not hold (a size between the list's points, a face
// that is not installed, an index past the list) is listed as it is and stays stored. Colour
// lists offer the screen's colours (red alone on single-colour screens) and show any stored
// colour. The style checks write their one style into every font they serve; nothing else
// writes style bits.
class CLedObjPropertyPartsDlg : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;
    // Count-down and sensor pages fit the area to its content and show the new size; the other
    // pages render again. While previewing the area plays again.
    void RepaintPreview() override;

protected:
    CLedObjPropertyPartsDlg(QWidget* parent, bool refit);

    // The typed area of the page, or null.
    virtual bool TakeObject(CObjHolder* object) = 0;
    virtual void ForgetObject() = 0;
    // Lays out the part rectangles of the area again after a change (before it is drawn).
    virtual void UpdateParts() {}

    using IntMember = std::function<int*()>;
    using TextMember = std::function<QString*()>;

    QComboBox* AddFace(QWidget* parent, const char* name, FontMember font);
    QComboBox* AddSize(QWidget* parent, const char* name, FontMember font);
    // A colour list of codes (0 red, 1 green, 2 yellow; with `black` also 3 black).
    QComboBox* AddColor(QWidget* parent, const char* name, IntMember code, bool black = false);
    // A list whose item i stores i.
    QComboBox* AddIndexList(QWidget* parent, const char* name, const QStringList& items, IntMember member);
    QCheckBox* AddCheck(QWidget* parent, const char* name, int textId, IntMember member);
    QLineEdit* AddText(QWidget* parent, const char* name, TextMember member);
    // "单行" / "多行" radios into `row`.
    QButtonGroup* AddLines(QWidget* parent, QBoxLayout* row, IntMember member);
    // "粗体", "斜体", "下划线": shown from the first font, a click writes into every font.
    QBoxLayout* AddStyles(QWidget* parent, std::function<std::vector<LogFontRecord*>()> fonts);
    // "时差" with the sign, hours and minutes lists, in one row.
    QBoxLayout* AddOffset(QWidget* parent, IntMember on, IntMember sign, IntMember hours, IntMember minutes);
    // The controls follow the check (after every load and every click).
    void EnableWith(QCheckBox* check, std::vector<QWidget*> controls);
    // A colour code the list does not hold: its name, and its swatch when it has one.
    static ShownInstead<int> StoredColor();
    // Something the page shows besides its fields (after the fields are loaded).
    void AddLoader(std::function<void()> load) { m_loaders.push_back(std::move(load)); }
    // Forgets the builders' controls (BuildControls starts with it).
    void BeginPartControls();
    void UpdateEnabling();

private:
    void FillColors(QComboBox* combo, bool black);

    bool m_bRefit;
    std::vector<std::function<void()>> m_loaders;
    std::vector<std::pair<QPointer<QCheckBox>, std::vector<QPointer<QWidget>>>> m_enabling;
};
