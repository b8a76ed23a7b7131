/*
 * Hides and shows toolbar commands, and edits that choice in a dialog. SetToolBars must run first,
 * on filled toolbars: it records the order that Apply uses to put a command back, and Restore then
 * applies the hidden names from the profile. A tick in the dialog goes through SetShown, which
 * reads the saved names, changes the toolbar and writes the names back. The dialog keeps no state
 * of its own besides its two lists, whose rows match the customizer's toolbars and commands by
 * position.
 */
#include "shell/ToolbarCustomizeDlg.h"

#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString kSection = QStringLiteral("Toolbars");

// An action without an object name is left out too, because the name is what the profile stores
// for a hidden command.
bool IsCommand(const QAction* a)
{
    return !a->isSeparator() && !qobject_cast<const QWidgetAction*>(a) && !a->objectName().isEmpty();
}

} // namespace

CToolbarCustomizer::CToolbarCustomizer(const QString& profilePath) : m_profile(profilePath)
{}

void CToolbarCustomizer::SetToolBars(const QList<QToolBar*>& bars)
{
    // Both lists are filled together, toolbar for toolbar, so a new call replaces the recorded
    // order as well as the toolbars.
    m_bars.clear();
    m_firstState.clear();
    for (QToolBar* bar : bars) {
        Bar b{bar, {}};
        for (QAction* a : bar->actions()) {
            if (IsCommand(a))
                b.commands << a;
        }
        if (b.commands.isEmpty())
            continue; // a toolbar of controls only (the send-mode box)
        m_bars << bar;
        m_firstState << b;
    }
}

// The pointer goes into m_firstState and holds until SetToolBars fills that list again.
const CToolbarCustomizer::Bar* CToolbarCustomizer::Find(const QToolBar* bar) const
{
    for (const Bar& b : m_firstState) {
        if (b.bar == bar)
            return &b;
    }
    return nullptr;
}

QList<QAction*> CToolbarCustomizer::Commands(const QToolBar* bar) const
{
    const Bar* b = Find(bar);
    return b ? b->commands : QList<QAction*>();
}

bool CToolbarCustomizer::IsShown(const QToolBar* bar, const QAction* command) const
{
    // The cast is there because the list holds non-const pointers; the action is not changed.
    return bar->actions().contains(const_cast<QAction*>(command));
}

QStringList CToolbarCustomizer::Hidden(const QToolBar* bar) const
{
    // A stored "cut,paste" gives two names. Without SkipEmptyParts a missing entry would give a
    // list of one empty name instead of an empty list.
    return GetPrivateProfileString(kSection, bar->objectName(), QString(), m_profile)
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The two lists run in parallel: hidden[i] belongs to bars[i]. Changes for several toolbars gather
// in one CIniFile and go out with a single Save(). Names are joined by commas, so an object name
// must not contain one.
bool CToolbarCustomizer::Save(const QList<const Bar*>& bars, const QList<QStringList>& hidden,
                              QString* error) const
{
    CIniFile ini(m_profile);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        // No entry for a toolbar that shows everything.
        if (hidden[i].isEmpty())
            ini.RemoveKey(kSection, bars[i]->bar->objectName());
        else
            ini.SetString(kSection, bars[i]->bar->objectName(), hidden[i].join(','));
    }
    if (ini.Save())
        return true;
    if (error)
        *error = ini.ErrorString();
    return false;
}

void CToolbarCustomizer::Apply(const Bar& b, const QStringList& hidden)
{
    // Removal can test this snapshot, but insertion asks the toolbar afresh, because commands put
    // back earlier in the loop serve as neighbours. With first order A B C D and A D on the
    // toolbar, B goes before D, then C goes before D.
    const QList<QAction*> now = b.bar->actions();
    for (int i = 0; i < b.commands.size(); ++i) {
        QAction* a = b.commands.at(i);
        const bool shown = !hidden.contains(a->objectName());
        if (!shown && now.contains(a)) {
            b.bar->removeAction(a);
        } else if (shown && !b.bar->actions().contains(a)) {
            // Before the next command of the first order that is on the toolbar, else before
            // the first control that is not a command, else at the end.
            QAction* before = nullptr;
            for (int j = i + 1; j < b.commands.size() && !before; ++j) {
                if (b.bar->actions().contains(b.commands.at(j)))
                    before = b.commands.at(j);
            }
            if (!before) {
                for (QAction* other : b.bar->actions()) {
                    if (!IsCommand(other)) {
                        before = other;
                        break;
                    }
                }
            }
            // With a null before, QToolBar adds the action at the end.
            b.bar->insertAction(before, a);
        }
    }
}

bool CToolbarCustomizer::SetShown(QToolBar* bar, QAction* command, bool shown, QString* error)
{
    const Bar* b = Find(bar);
    // A toolbar or command that was not recorded counts as success, with nothing changed or saved.
    if (!b || !b->commands.contains(command))
        return true;
    QStringList hidden = Hidden(bar);
    // Removing the name first means that hiding a command twice still stores it once. Stored names
    // that match no command stay in the list.
    hidden.removeAll(command->objectName());
    if (!shown)
        hidden << command->objectName();
    Apply(*b, hidden);
    return Save({b}, {hidden}, error);
}

bool CToolbarCustomizer::ResetAll(QString* error)
{
    QList<const Bar*> bars;
    QList<QStringList> none;
    for (const Bar& b : m_firstState) {
        Apply(b, {});
        // The addresses stay good until Save, since Apply changes the toolbars and not
        // m_firstState.
        bars << &b;
        none << QStringList();
    }
    return Save(bars, none, error);
}

// Reads the profile without writing it; a toolbar with no entry gets its full set of commands.
void CToolbarCustomizer::Restore()
{
    for (const Bar& b : m_firstState)
        Apply(b, Hidden(b.bar));
}

CToolbarCustomizeDlg::CToolbarCustomizeDlg(CToolbarCustomizer& customizer, QWidget* parent)
    : CLedDialog(parent), m_customizer(customizer)
{
    setObjectName(QStringLiteral("toolbarCustomizeDlg"));
    SetCaptionId(TextId::kCustomizeToolbars);
    auto* barsCaption = new QLabel(this);
    SetTextId(barsCaption, TextId::kToolbarsCaption);
    auto* commandsCaption = new QLabel(this);
    SetTextId(commandsCaption, TextId::kToolbarCommandsCaption);
    m_pBars = new QListWidget(this);
    m_pCommands = new QListWidget(this);
    for (QToolBar* bar : customizer.ToolBars())
        m_pBars->addItem(bar->windowTitle());
    auto* reset = new QPushButton(this);
    reset->setObjectName(QStringLiteral("resetAll"));
    SetTextId(reset, TextId::kToolbarResetAll);
    // An auto-default button would be pressed by Enter while a list has the focus.
    reset->setAutoDefault(false);
    auto* close = new QPushButton(this);
    SetTextId(close, TextId::kCloseButton);
    close->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(barsCaption);
    left->addWidget(m_pBars, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(commandsCaption);
    right->addWidget(m_pCommands, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    // Connected before the first row is chosen below, so that choice fills the command list.
    connect(m_pBars, &QListWidget::currentRowChanged, this, [this] { FillCommands(); });
    connect(m_pCommands, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_pBars->currentRow();
        if (row < 0 || row >= m_customizer.ToolBars().size())
            return;
        QToolBar* bar = m_customizer.ToolBars().at(row);
        const QList<QAction*> commands = m_customizer.Commands(bar);
        // The item's row is also the command's index, because FillCommands adds the items in the
        // order of Commands().
        const int i = m_pCommands->row(item);
        QString why;
        if (i >= 0 && i < commands.size() &&
            !m_customizer.SetShown(bar, commands.at(i), item->checkState() == Qt::Checked, &why))
            ReportSaveFailure(why);
    });
    connect(reset, &QPushButton::clicked, this, &CToolbarCustomizeDlg::ResetAll);
    connect(close, &QPushButton::clicked, this, &CToolbarCustomizeDlg::reject);
    if (m_pBars->count() > 0)
        m_pBars->setCurrentRow(0);
}

void CToolbarCustomizeDlg::ResetAll()
{
    QString why;
    const bool saved = m_customizer.ResetAll(&why);
    // The ticks are refreshed before any warning, since the toolbars are reset even when saving
    // failed.
    FillCommands();
    if (!saved)
        ReportSaveFailure(why);
}

void CToolbarCustomizeDlg::ReportSaveFailure(const QString& why)
{
    QMessageBox::warning(this, QStringLiteral("Korvelantis"),
                         FormatText(LoadStr(TextId::kSettingsSaveFailed), {m_customizer.ProfilePath(), why}));
}

void CToolbarCustomizeDlg::FillCommands()
{
    // Setting the ticks emits itemChanged, which would call SetShown and write the profile for the
    // items being filled in.
    const QSignalBlocker block(m_pCommands);
    m_pCommands->clear();
    const int row = m_pBars->currentRow();
    if (row < 0 || row >= m_customizer.ToolBars().size())
        return;
    QToolBar* bar = m_customizer.ToolBars().at(row);
    for (QAction* a : m_customizer.Commands(bar)) {
        // The shortcut after the tab and the mnemonic mark are dropped: "&Copy\tCtrl+C" becomes
        // "Copy". Given the list as parent, the item is appended to it and owned by it.
        auto* item = new QListWidgetItem(
            a->icon(), a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')), m_pCommands);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_customizer.IsShown(bar, a) ? Qt::Checked : Qt::Unchecked);
    }
}
