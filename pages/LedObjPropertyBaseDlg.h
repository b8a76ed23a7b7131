#pragma once

#include "forms/FieldBinder.h"
#include "forms/LedObjectPage.h"
#include "model/ObjectChange.h"
#include "platform/ColorRef.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class CLedAreaObj;
class CLedScreenObj;
class CXTComboBoxColor;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
struct LOGFONTW;
struct LogFontRecord;
struct tagBorderInfo;

// Base of the property pages of areas (and of the program page's border group): what every area
// page shares, namely the area's name and rectangle, the entry effect with its speed and stay
// time, and the border group with the two pattern lists, the colour, the custom picture and size.
//
// Each control is a field of the page's binder (Binder()), declared once beside the control:
// it writes only its own member, and only when the user changed it, then raises the change
// notification (the property grid loads the object again). Loading runs under signal blockers.
// A stored value a list does not hold is listed as it is and kept.
class CLedObjPropertyBaseDlg : public CLedObjectPage
{
    Q_OBJECT
public:
    explicit CLedObjPropertyBaseDlg(QWidget* parent = nullptr);
    ~CLedObjPropertyBaseDlg() override;

    // Keeps the area (when the object is one) and fills the lists that depend on its screen.
    void SetObject(CObjHolder* object) override;
    // false: shows the object's values. true: stores every control's value (what the user did
    // not change is stored as it was).
    void ExchangeObject(bool save) override;
    // true: shows the area's rectangle; false: stores the page's rectangle (under the clamps).
    void ExchangeRect(bool fromObject) override;
    // Plays the area again while previewing, else renders it again.
    void RepaintPreview() override;
    void ObjectDestroyed(CObjHolder* object) override;

    CLedAreaObj* Area() const { return m_pArea; }
    // The screen of the object (an area's, a program's or the screen itself), or null.
    CLedScreenObj* Screen() const;

    // The speed list of entry effects and borders: "1(最快)", "2" ... "63", "64(最慢)" with the
    // stored values from `first` on.
    static void FillSpeedList(QComboBox* combo, int first);
    // The two pattern lists for a card model: every pattern, or 11 and 16 on models 3 and 4.
    static int PatternCount(int kind, int cardModel);
    // The stored number of a border motion (the model's numbering) by its text id.
    static int BorderModeValue(int textId);
    // Where the pages' messages go (a message box by default; tests record them).
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
    static void SetMessageSink(MessageSink sink);
    static void ShowMessage(QWidget* parent, const QString& text);

protected:
    // What a change of a control makes happen after its member is stored (the fields' tags).
    enum class After
    {
        Values,   // the object changed: the document is modified, the other editor loads it
        Preview,  // ... and the area's preview shows it
        Border,   // the border's sizes are worked out again and the border controls follow
        Position, // the area moved: its window follows
        Size,     // the area was resized: its window follows and renders again
    };
    // The fields of the page: each control bound to the one member it edits. A write by a
    // control runs Stored with the field's tag.
    CFieldBinder& Binder() const { return *m_pBinder; }
    // After a store: modified flag, preview, border, change notification.
    void Stored(After after);
    void Notify(ObjectChange change);

    // Values of fonts the pages edit: the face, the size in the size lists' points (-1 for a
    // height the list lacks, which is shown as it is and stores nothing), and one style shown
    // from the first font and written into every font.
    using FontMember = std::function<LogFontRecord*()>;
    static FieldValue<QString> FaceOf(FontMember font);
    static FieldValue<int> PointsOf(QComboBox* list, FontMember font);
    static ShownInstead<int> StoredSize(FontMember font);
    static FieldValue<int> StyleOf(std::function<std::vector<LogFontRecord*>()> fonts,
                                   bool (*read)(const LOGFONTW&), void (*write)(LOGFONTW&, bool));
    static QString SizeText(int lfHeight);
    // The size list "2" to "128".
    static void FillSizeList(QComboBox* combo);

    // First step of every page's BuildControls: forgets the controls made before (a language
    // switch makes them again) and their fields.
    void BeginControls();
    // The groups of controls; each page lays out the ones it uses.
    QGroupBox* BuildAreaGroup(QWidget* parent);
    QGroupBox* BuildEffectGroup(QWidget* parent);
    QGroupBox* BuildBorderGroup(QWidget* parent);
    // The object's name in `edit` (pages without the area group).
    void BindName(QLineEdit* edit);
    bool OnInitDialog() override;

    // Refills the lists of the object's screen: effects (when the page has the effect group),
    // patterns, border motions.
    void FillObjectLists();
    void FillEffectList();
    void FillPatternLists();
    virtual void FillBorderModeList();
    // Enables the border controls: the check by the screen, the rest with `enable`, then by kind.
    virtual void EnableBorderControls(bool enable);
    // The kind buttons and the lists follow `on`; then what the border kind does not use is off.
    void EnableBorderParts(bool on);

    // The border record the group edits and its on flag (the area's; the program page its own).
    virtual tagBorderInfo* Border() const;
    bool BorderOn() const;
    virtual void StoreBorderOn(int on);
    // Whether the border check may be used on the object's screen (area borders: series 2).
    virtual bool BorderCheckAllowed() const;
    // After a border member was stored (the sizes are worked out again first).
    virtual void BorderStored();
    // The effect members of the area, null for kinds without them.
    struct EffectMembers
    {
        int* effect = nullptr;
        int* speed = nullptr;
        int* stay = nullptr;
    };
    virtual EffectMembers AreaEffects() const { return {}; }
    // The stay time an effect gives (the text page sets it with the effect).
    virtual void OnEffectChosen() {}

    // The border picture: asks for one; none chosen and none stored, the kind goes back to the
    // single-colour patterns.
    void ChooseBorderPicture();

    CLedAreaObj* m_pArea = nullptr;

    // Controls the page uses besides their fields (null until built and once destroyed; a page
    // builds the groups it shows).
    QPointer<QSpinBox> m_spinX;
    QPointer<QSpinBox> m_spinY;
    QPointer<QSpinBox> m_spinWidth;
    QPointer<QSpinBox> m_spinHeight;
    QPointer<QComboBox> m_comboEffect;
    QPointer<QComboBox> m_comboSpeed;
    QPointer<QLineEdit> m_editStay;
    QPointer<QCheckBox> m_checkBorder;
    QPointer<QButtonGroup> m_groupBorderKind;
    QPointer<CXTComboBoxColor> m_comboPatternA;
    QPointer<CXTComboBoxColor> m_comboPatternB;
    QPointer<QComboBox> m_comboBorderColor;
    QPointer<QLineEdit> m_editBorderPicture;
    QPointer<QToolButton> m_btnBorderPicture;
    QPointer<QComboBox> m_comboBorderSize;
    QPointer<QComboBox> m_comboBorderMode;
    QPointer<QComboBox> m_comboBorderSpeed;

private:
    // Holds the area's rectangle on the axis of a changed spin and shows the result.
    void ClampRect(bool horizontal);

    CFieldBinder* m_pBinder;
};
