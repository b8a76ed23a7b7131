/*
 * Moves values between Qt controls and the data they edit, one field for each declared control. A
 * declaration wraps the control's exchange call in a typed field and connects the control's change
 * signal to Changed. Loading runs a field's preparing steps and then shows its value. A change
 * goes through Changed to Write, which reads the control into a pending value, commits it and runs
 * the follow-up steps. Two flags, for loading and writing, keep signals raised during that work
 * from starting another write. Storing the whole window checks the writable fields before it
 * commits the first.
 */
#include "forms/FieldBinder.h"

#include "forms/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Items added to show a stored value that no item of the list holds.
constexpr int kStoredRole = Qt::UserRole + 1;

// One field of value type T: `exchange` moves the value between the control and a local copy
// through CDataExchange; `show` lists a stored value before it is loaded.
template <class T>
class CTypedField : public CFieldBinder::Field
{
public:
    using Exchange = std::function<void(CDataExchange&, T&)>;
    using Show = std::function<void(const T&)>;

    CTypedField(QObject* control, FieldValue<T> value, Exchange exchange, Show show = {})
        : Field(control), m_value(std::move(value)), m_exchange(std::move(exchange)), m_show(std::move(show))
    {}

private:
    bool Load(CDataExchange& dx) override
    {
        const std::optional<T> stored = m_value.get ? m_value.get() : std::nullopt;
        if (!stored || !Control())
            return false;
        T shown = *stored;
        // Runs before the exchange, because a list must already have an item for the value when
        // the exchange tries to show it.
        if (m_show)
            m_show(shown);
        m_exchange(dx, shown);
        return true;
    }
    bool Read(CDataExchange& dx) override
    {
        // The check pass of Store() can leave a value that was never committed. It is dropped
        // first, so a read that fails now cannot leave it for Commit.
        m_pending.reset();
        const std::optional<T> stored = m_value.get ? m_value.get() : std::nullopt;
        if (!stored || !Control())
            return false;
        T read = *stored; // what the control does not change stays as stored
        m_exchange(dx, read);
        if (dx.Failed())
            return false;
        // With 5 stored and 5 read nothing becomes pending and the setter is not called, but the
        // read still succeeds, so the Then steps run.
        if (!(read == *stored))
            m_pending = std::move(read);
        return true;
    }
    // Sets only what the last successful Read left pending. Clearing it makes a second Commit
    // without a new Read do nothing.
    void Commit() override
    {
        if (m_pending && m_value.set)
            m_value.set(*m_pending);
        m_pending.reset();
    }

    FieldValue<T> m_value;
    Exchange m_exchange;
    Show m_show;
    std::optional<T> m_pending;
};

} // namespace

CFieldBinder::Field::~Field() = default;

CFieldBinder::Field& CFieldBinder::Field::BeforeLoad(std::function<void()> step)
{
    m_beforeLoad.push_back(std::move(step));
    return *this;
}

CFieldBinder::Field& CFieldBinder::Field::OnEdit(std::function<void()> step)
{
    m_onEdit.push_back(std::move(step));
    return *this;
}

// A second call replaces the condition, while BeforeLoad, OnEdit and Then add to their lists and
// run in the order added.
CFieldBinder::Field& CFieldBinder::Field::WritesWhen(std::function<bool()> writable)
{
    m_writable = std::move(writable);
    return *this;
}

CFieldBinder::Field& CFieldBinder::Field::WritesOn(Writes when)
{
    m_writes = when;
    return *this;
}

CFieldBinder::Field& CFieldBinder::Field::Then(std::function<void()> step)
{
    m_then.push_back(std::move(step));
    return *this;
}

CFieldBinder::Field& CFieldBinder::Field::Tag(int tag)
{
    m_tag = tag;
    return *this;
}

CFieldBinder::CFieldBinder(QWidget* window) : QObject(window), m_pWindow(window)
{}

CFieldBinder::~CFieldBinder() = default;

// Three items get the data 0, 1 and 2. Items inserted or moved later make the numbers stale, so
// call it again then. A null combo is left alone.
void CFieldBinder::NumberItems(QComboBox* combo)
{
    for (int i = 0; combo && i < combo->count(); ++i)
        combo->setItemData(i, i);
}

// With items holding 0, 1 and 2 and a stored 7, a marked item with data 7 is appended at index 3.
// If the next load shows 1, that item is removed and none is added. The selection is left to the
// exchange call that follows.
void CFieldBinder::ShowStored(QComboBox* combo, const QVariant& value, const QString& text, const QIcon& icon)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    // Goes from the end, since removing an item shifts the indexes of those after it.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kStoredRole).toBool())
            combo->removeItem(i);
    if (combo->findData(value) >= 0)
        return;
    combo->addItem(icon, text, value);
    combo->setItemData(combo->count() - 1, true, kStoredRole);
}

CFieldBinder::Field& CFieldBinder::Add(std::unique_ptr<Field> field)
{
    // The vector may move its pointers as it grows, but the fields themselves stay in place. The
    // signal handlers rely on this, as they hold references to them.
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

CFieldBinder::Field* CFieldBinder::Find(const QObject* control) const
{
    if (!control)
        return nullptr;
    for (const auto& field : m_fields) {
        QObject* own = field->Control();
        if (own == control)
            return field.get();
        // A radio field is bound to the group, so a caller may name either the group or one of its
        // buttons.
        if (auto* group = qobject_cast<QButtonGroup*>(own))
            for (QAbstractButton* b : group->buttons())
                if (b == control)
                    return field.get();
    }
    return nullptr;
}

// The handlers hold plain references to the fields, so they are disconnected before the fields are
// freed. A field's own step must not call this, because the loop running that step still uses the
// field.
void CFieldBinder::Clear()
{
    for (const auto& field : m_fields)
        if (QObject* control = field->Control())
            disconnect(control, nullptr, this, nullptr);
    m_fields.clear();
}

// ---- Declarations

CFieldBinder::Field& CFieldBinder::Text(QLineEdit* edit, FieldValue<QString> value, int maxLength)
{
    // The guarded pointer becomes null when the edit is deleted. The field's Control() does too,
    // so Load and Read stop before they reach the exchange.
    QPointer<QLineEdit> c(edit);
    Field& f = Add(std::make_unique<CTypedField<QString>>(
        edit, std::move(value), [c, maxLength](CDataExchange& dx, QString& v) { dx.Text(c, v, maxLength); }));
    connect(edit, &QLineEdit::textChanged, this, [this, &f] { Changed(&f); });
    ConnectFinished(edit, f);
    return f;
}

CFieldBinder::Field& CFieldBinder::Text(QPlainTextEdit* edit, FieldValue<QString> value)
{
    QPointer<QPlainTextEdit> c(edit);
    Field& f = Add(std::make_unique<CTypedField<QString>>(
        edit, std::move(value), [c](CDataExchange& dx, QString& v) { dx.Text(c, v); }));
    // No finish signal is connected here, so a field set to OnFinish writes only through the Store
    // calls.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Int(QLineEdit* edit, FieldValue<int> value)
{
    QPointer<QLineEdit> c(edit);
    Field& f = Add(std::make_unique<CTypedField<int>>(edit, std::move(value),
                                                      [c](CDataExchange& dx, int& v) { dx.Int(c, v); }));
    connect(edit, &QLineEdit::textChanged, this, [this, &f] { Changed(&f); });
    ConnectFinished(edit, f);
    return f;
}

CFieldBinder::Field& CFieldBinder::Int(QLineEdit* edit, FieldValue<int> value, int minimum, int maximum,
                                       OutOfRange outside)
{
    QPointer<QLineEdit> c(edit);
    Field& f = Add(std::make_unique<CTypedField<int>>(
        edit, std::move(value), [c, minimum, maximum, outside](CDataExchange& dx, int& v) {
            // The range and the choice are copied at declaration; other limits need the field
            // declared again.
            if (outside == OutOfRange::Hold)
                dx.IntHeld(c, v, minimum, maximum);
            else
                dx.Int(c, v, minimum, maximum);
        }));
    connect(edit, &QLineEdit::textChanged, this, [this, &f] { Changed(&f); });
    ConnectFinished(edit, f);
    return f;
}

CFieldBinder::Field& CFieldBinder::Int(QSpinBox* spin, FieldValue<int> value, int minimum, int maximum)
{
    QPointer<QSpinBox> c(spin);
    Field& f = Add(std::make_unique<CTypedField<int>>(
        spin, std::move(value),
        [c, minimum, maximum](CDataExchange& dx, int& v) { dx.Int(c, v, minimum, maximum); }));
    connect(spin, &QSpinBox::valueChanged, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Check(QAbstractButton* box, FieldValue<int> value)
{
    QPointer<QAbstractButton> c(box);
    Field& f = Add(std::make_unique<CTypedField<int>>(box, std::move(value),
                                                      [c](CDataExchange& dx, int& v) { dx.Check(c, v); }));
    // Comes from a click and not from setChecked, so code that sets the box does not write the
    // value.
    connect(box, &QAbstractButton::clicked, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Check(QAbstractButton* box, FieldValue<bool> value)
{
    QPointer<QAbstractButton> c(box);
    Field& f = Add(std::make_unique<CTypedField<bool>>(box, std::move(value),
                                                       [c](CDataExchange& dx, bool& v) { dx.Check(c, v); }));
    connect(box, &QAbstractButton::clicked, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Radio(QButtonGroup* group, FieldValue<int> value)
{
    QPointer<QButtonGroup> c(group);
    Field& f = Add(std::make_unique<CTypedField<int>>(group, std::move(value),
                                                      [c](CDataExchange& dx, int& v) { dx.Radio(c, v); }));
    connect(group, &QButtonGroup::idClicked, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Combo(QComboBox* combo, FieldValue<int> value, ShownInstead<int> shown)
{
    QPointer<QComboBox> c(combo);
    Field& f = Add(std::make_unique<CTypedField<int>>(
        combo, std::move(value), [c](CDataExchange& dx, int& v) { dx.ComboData(c, v); },
        [c, shown](const int& v) {
            ShowStored(c, v, shown.text ? shown.text(v) : QString::number(v),
                       shown.icon ? shown.icon(v) : QIcon());
        }));
    // Also fires when code changes the list, for example a BeforeLoad step that refills it;
    // Changed ignores it then because the loading flag is set.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::Combo(QComboBox* combo, FieldValue<QString> value,
                                         ShownInstead<QString> shown)
{
    QPointer<QComboBox> c(combo);
    Field& f = Add(std::make_unique<CTypedField<QString>>(
        combo, std::move(value), [c](CDataExchange& dx, QString& v) { dx.ComboData(c, v); },
        [c, shown](const QString& v) {
            ShowStored(c, v, shown.text ? shown.text(v) : v, shown.icon ? shown.icon(v) : QIcon());
        }));
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &f] { Changed(&f); });
    return f;
}

CFieldBinder::Field& CFieldBinder::DateTime(QDateTimeEdit* edit, FieldValue<COleDateTime> value)
{
    QPointer<QDateTimeEdit> c(edit);
    Field& f = Add(std::make_unique<CTypedField<COleDateTime>>(
        edit, std::move(value), [c](CDataExchange& dx, COleDateTime& v) { dx.DateTime(c, v); }));
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, &f] { Changed(&f); });
    return f;
}

// ---- Running

bool CFieldBinder::LoadField(Field* field)
{
    // The steps may rebuild the list, so they come before Load looks for the stored value in it.
    for (const auto& step : field->m_beforeLoad)
        step();
    CDataExchange dx(m_pWindow, false);
    return field->Load(dx);
}

void CFieldBinder::Load()
{
    // Puts back the earlier value instead of false, so a Load called from within another one does
    // not end the outer one's protection.
    const QScopedValueRollback loading(m_bLoading, true);
    for (const auto& field : m_fields)
        LoadField(field.get());
}

void CFieldBinder::Load(const QObject* control)
{
    const QScopedValueRollback loading(m_bLoading, true);
    if (Field* field = Find(control))
        LoadField(field);
}

// Returns false when the field may not write, has nothing to edit or fails its check; in these
// cases neither the setter nor the Then steps run. True does not mean that the value differed.
bool CFieldBinder::Write(Field* field, bool edited)
{
    if (field->m_writable && !field->m_writable())
        return false;
    if (edited)
        for (const auto& step : field->m_onEdit)
            step();
    CDataExchange dx(m_pWindow, true);
    if (!field->Read(dx))
        return false;
    // The setter and the Then steps may change other controls. Until they are done, signals from
    // those controls must not start writes of their own.
    const QScopedValueRollback writing(m_bWriting, true);
    field->Commit();
    for (const auto& step : field->m_then)
        step();
    return true;
}

void CFieldBinder::ConnectFinished(QLineEdit* edit, Field& field)
{
    connect(edit, &QLineEdit::editingFinished, this,
            [this, &field] { Changed(&field, Field::Writes::OnFinish); });
}

// A line edit reports both its changes and its finish, and the field's mode picks the one that
// writes. OnStore matches neither, so such a field waits for a Store call.
void CFieldBinder::Changed(Field* field, Field::Writes trigger)
{
    if (m_bLoading || m_bWriting || field->m_writes != trigger)
        return;
    if (!Write(field, true))
        return;
    // Write has already put its flag back, so it is set again to cover the handler, which may
    // change controls too.
    const QScopedValueRollback writing(m_bWriting, true);
    if (m_written)
        m_written(field->m_tag);
}

// Writes whatever the field's mode is, and runs its OnEdit steps. Called while a write is under
// way, it does nothing and returns false.
bool CFieldBinder::Store(const QObject* control)
{
    Field* field = Find(control);
    if (!field || m_bWriting)
        return false;
    if (!Write(field, true))
        return false;
    const QScopedValueRollback writing(m_bWriting, true);
    if (m_written)
        m_written(field->m_tag);
    return true;
}

bool CFieldBinder::Store()
{
    // Every check first: a refused value leaves every field as stored.
    for (const auto& field : m_fields) {
        if (field->m_writable && !field->m_writable())
            continue;
        CDataExchange dx(m_pWindow, true);
        // The result of Read is not used, since it is also false for a field with nothing to edit,
        // and that must not stop the others. Only a failed check does. Values left pending here
        // are read anew by Write.
        field->Read(dx);
        if (dx.Failed())
            return false;
    }
    // Then field by field, in order, each read again after the steps of those before it ran.
    for (const auto& field : m_fields)
        Write(field.get(), false);
    return true;
}
