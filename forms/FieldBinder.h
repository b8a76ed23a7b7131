#pragma once

#include "platform/OleDateTime.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class CDataExchange;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// The value a field edits, looked up at every use because the window's object may change or go:
// `get` gives nothing while there is nothing to edit, and then the field neither loads nor writes.
template <class T>
struct FieldValue
{
    std::function<std::optional<T>()> get;
    std::function<void(const T&)> set;
};

// A member reached through `find` (a callable giving T*, null while there is none).
template <class Find>
auto FieldMember(Find find)
{
    using T = std::remove_cv_t<std::remove_pointer_t<std::invoke_result_t<Find&>>>;
    return FieldValue<T>{[find]() mutable -> std::optional<T> {
                             if (const T* m = find())
                                 return *m;
                             return std::nullopt;
                         },
                         [find](const T& v) mutable {
                             if (T* m = find())
                                 *m = v;
                         }};
}

// A member of the object `find` gives (null while there is none): FieldMember(find, &Obj::m_n).
template <class Find, class Obj, class T>
FieldValue<T> FieldMember(Find find, T Obj::*member)
{
    return FieldMember([find, member]() mutable -> T* {
        auto* object = find();
        return object ? &(object->*member) : nullptr;
    });
}

// The same value seen as another type (a COLORREF member in a list of int data).
template <class To, class From>
FieldValue<To> FieldAs(FieldValue<From> value)
{
    return {[get = value.get]() -> std::optional<To> {
                if (const std::optional<From> v = get())
                    return To(*v);
                return std::nullopt;
            },
            [set = value.set](const To& v) { set(From(v)); }};
}

// How a list shows a stored value none of its items holds: an item of its own with this text
// (and icon), kept until the next load, so the value is shown as it is and read back unchanged.
template <class T>
struct ShownInstead
{
    using Text = std::function<QString(const T&)>;
    using Icon = std::function<QIcon(const T&)>;
    ShownInstead() = default;
    ShownInstead(Text text, Icon icon = {}) : text(std::move(text)), icon(std::move(icon)) {}

    Text text; // none: the value itself
    Icon icon; // none: no icon
};

// Binds each control of a window to the one value it edits. A field is declared once, beside its
// control: the value (a member, or a getter and setter), the range or the list, and how a stored
// value the control cannot show is shown instead.
//
// Load shows every value under signal blockers, so no change handler runs. When the user changes
// a control, only that control is read, through CDataExchange's checks, and only its value is
// written (a setter runs only for a value other than the stored one); then the field's own Then steps run and
// the written handler hears the field's tag. A value that fails its check (no number, or one out of range) is
// refused with the exchange's message and nothing is written. A stored value the control cannot show (an
// index outside the list, a face not installed, a number the spin cannot hold) is shown as it is or as near
// as the control can, and never written back as -1, a near match or a default.
class CFieldBinder : public QObject
{
    Q_OBJECT
public:
    // The checks' messages name `window` (the binder is its child).
    explicit CFieldBinder(QWidget* window);
    ~CFieldBinder() override;

    class Field
    {
    public:
        // When the control writes: at each change (the default); when a line edit's editing
        // finishes (Return, or the focus leaving), so a number half typed is not refused; or
        // only when the window stores its fields (Store), for values it applies at once.
        enum class Writes
        {
            OnChange,
            OnFinish,
            OnStore,
        };

        virtual ~Field();
        // Runs before each load of the field: fills a list that depends on the object.
        Field& BeforeLoad(std::function<void()> step);
        // Runs when the user changed the control, before it is read: tidies what was typed, or
        // asks what the change needs. Not run by Store().
        Field& OnEdit(std::function<void()> step);
        // The control writes only while `writable` holds (it still shows the value).
        Field& WritesWhen(std::function<bool()> writable);
        Field& WritesOn(Writes when);
        // Runs after each write of the field (by its control, or by Store): what the write brings
        // with it besides the value.
        Field& Then(std::function<void()> step);
        // What the written handler hears after the control wrote the field (0 unless set).
        Field& Tag(int tag);
        template <class E>
        requires std::is_enum_v<E> Field& Tag(E tag) { return Tag(int(tag)); }

        QObject* Control() const { return m_control; }

    protected:
        explicit Field(QObject* control) : m_control(control) {}

    private:
        friend class CFieldBinder;
        // Shows the value; false when there was nothing to show.
        virtual bool Load(CDataExchange& dx) = 0;
        // Reads the control into the pending value; false without a value or when a check failed.
        virtual bool Read(CDataExchange& dx) = 0;
        // Writes the pending value when it differs from the stored one.
        virtual void Commit() = 0;

        QPointer<QObject> m_control;
        std::vector<std::function<void()>> m_beforeLoad;
        std::vector<std::function<void()>> m_onEdit;
        std::function<bool()> m_writable;
        Writes m_writes = Writes::OnChange;
        std::vector<std::function<void()>> m_then;
        int m_tag = 0;
    };

    // Text; with maxLength >= 0 the edit takes at most that many characters.
    Field& Text(QLineEdit* edit, FieldValue<QString> value, int maxLength = -1);
    Field& Text(QPlainTextEdit* edit, FieldValue<QString> value);
    // What a typed integer outside its range does: refused with the range message, or held at
    // the nearer end (shown and written so; an empty edit counts as 0, held too, and is left
    // empty; what is no number writes nothing).
    enum class OutOfRange
    {
        Refuse,
        Hold,
    };
    // A typed integer; with a range, one outside it is refused or held.
    Field& Int(QLineEdit* edit, FieldValue<int> value);
    Field& Int(QLineEdit* edit, FieldValue<int> value, int minimum, int maximum,
               OutOfRange outside = OutOfRange::Refuse);
    Field& Int(QSpinBox* spin, FieldValue<int> value, int minimum, int maximum);
    // Checked is 1 (true), unchecked 0 (false); another stored number shows checked and is kept
    // until the box is clicked.
    Field& Check(QAbstractButton* box, FieldValue<int> value);
    Field& Check(QAbstractButton* box, FieldValue<bool> value);
    // The id of the checked button (none checked for a stored id no button has).
    Field& Radio(QButtonGroup* group, FieldValue<int> value);
    // The item data of the selected item.
    Field& Combo(QComboBox* combo, FieldValue<int> value, ShownInstead<int> shown = {});
    Field& Combo(QComboBox* combo, FieldValue<QString> value, ShownInstead<QString> shown = {});
    // A date, a time or both; the parts the edit does not show keep their stored values.
    Field& DateTime(QDateTimeEdit* edit, FieldValue<COleDateTime> value);

    // Shows every value, or the value of one control.
    void Load();
    void Load(const QObject* control);
    // Reads every control and writes its value, running each field's Then steps: all checks
    // first, so nothing is written when one fails (false). The written handler is not called.
    bool Store();
    // Reads one control and writes its value as a change of that control does.
    bool Store(const QObject* control);
    // Forgets every field (the window makes its controls again).
    void Clear();
    bool IsLoading() const { return m_bLoading; }
    bool IsWriting() const { return m_bWriting; }

    // Hears the tag of each field a control change wrote.
    void SetWritten(std::function<void(int tag)> written) { m_written = std::move(written); }

    // Gives each item of the list its position as its data, for a field that stores the position.
    static void NumberItems(QComboBox* combo);
    // Selects the item holding `value`'s place: a value no item holds gets an item of its own
    // with `text` and `icon` (replacing the one added before), so it is shown as it is.
    static void ShowStored(QComboBox* combo, const QVariant& value, const QString& text,
                           const QIcon& icon = QIcon());

private:
    Field& Add(std::unique_ptr<Field> field);
    Field* Find(const QObject* control) const;
    void Changed(Field* field, Field::Writes trigger = Field::Writes::OnChange);
    // A line edit's field also hears its editing finish.
    void ConnectFinished(QLineEdit* edit, Field& field);
    bool Write(Field* field, bool edited);
    bool LoadField(Field* field);

    QPointer<QWidget> m_pWindow;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::function<void(int)> m_written;
    bool m_bLoading = false;
    bool m_bWriting = false;
};
