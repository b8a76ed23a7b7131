#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <memory>
#include <vector>

class CPropertyGrid;

// One item of the widget-free property grid that content objects fill: a category,
// or a value item bound to a member of the object. Editing a bound item writes the
// member at once; the object's handlers then react (OnPropertyValueChanged). The
// property-grid widget shows the items and reports edits through SetValue and the
// grid's notifications.
class CPropertyGridItem : public std::enable_shared_from_this<CPropertyGridItem>
{
public:
    enum Kind
    {
        kindCategory,
        kindText,     // free text, or a read-only value
        kindNumber,   // integer
        kindChoice,   // list of captioned values (drop-down)
        kindOption,   // captioned values shown as radio buttons
        kindBool,     // check box
        kindColor,    // a COLORREF
        kindDateTime, // date and/or time, shown with a strftime-like format
        kindFont,     // a font record
        kindButton,   // a push button whose caption is the value text
        kindSlider,   // integer 0-15 moved with a slider
        kindPicture,  // a picture file, shown as a thumbnail; the value is its path
    };
    struct Option
    {
        QString caption;
        int value;
    };
    struct InplaceButton
    {
        int id;
        QString caption;
        int iconId; // bitmap resource of the icon, 0 for none
    };
    static constexpr COLORREF kNoColor = 0xFFFFFFFF;

    CPropertyGridItem(Kind kind, int id, const QString& caption);
    virtual ~CPropertyGridItem();
    CPropertyGridItem(const CPropertyGridItem&) = delete;
    CPropertyGridItem& operator=(const CPropertyGridItem&) = delete;

    Kind GetKind() const { return m_kind; }
    int GetID() const { return m_nId; }
    void SetID(int id) { m_nId = id; }
    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption);
    QString GetDescription() const { return m_strDescription; }
    void SetDescription(const QString& text) { m_strDescription = text; }

    // Binding to a member of the content object (the member must outlive the grid's content).
    void BindInt(int* member);
    void BindString(QString* member);
    void BindColor(COLORREF* member);
    void BindDateTime(COleDateTime* member);
    void BindFont(LogFontRecord* member);
    bool IsBound() const;

    // The value as the widget shows it.
    QString GetValue() const;
    // A value typed or chosen in the widget. Parses the text by the item's kind and
    // writes the bound member; false (nothing changed) when the text is not accepted
    // or the item is read-only.
    bool SetValue(const QString& text);

    // Typed access for the handlers; a write goes through to the bound member.
    int GetIntValue() const;
    void SetIntValue(int value);
    QString GetStringValue() const { return GetValue(); }
    void SetStringValue(const QString& text);
    COleDateTime GetDateTimeValue() const;
    void SetDateTimeValue(const COleDateTime& value);
    LogFontRecord GetFontValue() const;
    void SetFontValue(const LogFontRecord& font);
    COLORREF GetColorValue() const;
    void SetColorValue(COLORREF color);

    // Number items with a range: a typed value is held within it, and the spin arrows
    // step by `step` (useStep) or by their own delta. Without a range numbers are free.
    void SetRange(int minimum, int maximum, int step = 1, bool useStep = true);
    bool HasRange() const { return m_bRange; }
    int GetMinimum() const { return m_nMin; }
    int GetMaximum() const { return m_nMax; }
    // The value a spin arrow gives from `from` (delta > -1: up, else down), held in the range.
    int StepValue(int from, int delta) const;
    // Slider items move within 0-15.
    static constexpr int kSliderMax = 15;

    // Choices of choice, option and colour items.
    void AddOption(const QString& caption, int value);
    void ClearOptions();
    const std::vector<Option>& GetOptions() const { return m_options; }

    // Date-time items: the value-text format (%Y %m %d %H %M %S; empty: the locale's short
    // form), the picker's edit format ("HH:mm:ss"), and the typing mask with its prompt. An
    // invalid date-time shows as an empty value.
    void SetDateTimeFormat(const QString& valueFormat, const QString& editFormat = QString());
    QString GetValueFormat() const { return m_strValueFormat; }
    QString GetEditFormat() const { return m_strEditFormat; }
    void SetMask(const QString& mask, const QString& prompt, QChar promptChar);
    QString GetMask() const { return m_strMask; }
    QString GetMaskPrompt() const { return m_strMaskPrompt; }
    QChar GetPromptChar() const { return m_chPrompt; }
    // Text items edited in a multi-line box.
    void SetMultiLine(bool multi) { m_bMultiLine = multi; }
    bool IsMultiLine() const { return m_bMultiLine; }
    // Text items that refuse an empty (or blank) value, as a name does: SetValue returns false.
    void SetRefuseEmpty(bool refuse) { m_bRefuseEmpty = refuse; }

    // Appearance and state.
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly);
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden);
    bool IsExpanded() const { return m_bExpanded; }
    void Expand(bool expanded = true);
    COLORREF GetCaptionColor() const { return m_crCaption; }
    COLORREF GetValueColor() const { return m_crValue; }
    COLORREF GetValueBackColor() const { return m_crValueBack; }
    void SetCaptionColor(COLORREF color);
    void SetValueColor(COLORREF color, COLORREF back = kNoColor);
    int GetHeight() const { return m_nHeight; } // 0: the grid's default row height
    void SetHeight(int pixels) { m_nHeight = pixels; }
    int GetImageIndex() const { return m_nImageIndex; } // colour swatch, -1 none
    void SetImageIndex(int index);
    void* GetItemData() const { return m_pItemData; }
    void SetItemData(void* data) { m_pItemData = data; }
    // Push buttons: pressed state toggled by the widget on each click.
    bool IsPressed() const { return m_bPressed; }
    void SetPressed(bool pressed) { m_bPressed = pressed; }
    // Copies the value text into the button caption and redraws it.
    void RefreshButtonText();
    QString GetButtonText() const { return m_strButtonText; }

    void AddInplaceButton(int id, const QString& caption, int iconId = 0);
    const std::vector<InplaceButton>& GetInplaceButtons() const { return m_buttons; }

    // Tree.
    CPropertyGridItem* AddChildItem(std::shared_ptr<CPropertyGridItem> item);
    CPropertyGridItem* AddChild(Kind kind, int id, const QString& caption);
    int GetChildCount() const { return int(m_children.size()); }
    CPropertyGridItem* GetChild(int index) const;
    int IndexOf(const CPropertyGridItem* child) const; // -1 when absent
    void RemoveChild(CPropertyGridItem* child);
    void MoveChild(int from, int to);
    CPropertyGridItem* GetParentItem() const { return m_pParent; }
    // First item with the id in this item's subtree (itself excluded).
    CPropertyGridItem* FindItem(int id) const;
    CPropertyGrid* GetGrid() const;
    std::weak_ptr<CPropertyGridItem> GetWeak() { return weak_from_this(); }

private:
    friend class CPropertyGrid;
    void SetGrid(CPropertyGrid* grid);
    void Changed();
    QString OptionCaption(int value) const;

    Kind m_kind;
    int m_nId;
    QString m_strCaption;
    QString m_strDescription;
    QString m_strValue; // value of an unbound item

    int* m_pInt = nullptr;
    QString* m_pString = nullptr;
    COLORREF* m_pColor = nullptr;
    COleDateTime* m_pDateTime = nullptr;
    LogFontRecord* m_pFont = nullptr;
    // Unbound storage.
    int m_nValue = 0;
    COLORREF m_crColorValue = 0;
    COleDateTime m_dtValue;
    LogFontRecord m_fontValue;

    std::vector<Option> m_options;
    bool m_bRange = false;
    bool m_bUseStep = true;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nStep = 1;
    QString m_strValueFormat;
    QString m_strEditFormat;
    QString m_strMask;
    QString m_strMaskPrompt;
    QChar m_chPrompt;
    bool m_bMultiLine = false;
    bool m_bRefuseEmpty = false;

    bool m_bReadOnly = false;
    bool m_bHidden = false;
    bool m_bExpanded = false;
    bool m_bPressed = false;
    COLORREF m_crCaption = kNoColor;
    COLORREF m_crValue = kNoColor;
    COLORREF m_crValueBack = kNoColor;
    int m_nHeight = 0;
    int m_nImageIndex = -1;
    void* m_pItemData = nullptr;
    QString m_strButtonText;
    std::vector<InplaceButton> m_buttons;

    std::vector<std::shared_ptr<CPropertyGridItem>> m_children;
    CPropertyGridItem* m_pParent = nullptr;
    CPropertyGrid* m_pGrid = nullptr;
};
