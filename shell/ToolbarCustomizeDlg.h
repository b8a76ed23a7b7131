#pragma once

#include "forms/LedDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QListWidget;
class QToolBar;

// Which commands each toolbar shows. A command the user hides is taken off its toolbar (its
// action, which may also be a menu item, is left as it is) and put back in its first place
// when shown again. The hidden commands are kept per toolbar in the profile of the data
// folder (section "Toolbars", key the toolbar's object name, value the hidden commands'
// object names). The toolbars themselves stay movable.
class CToolbarCustomizer
{
public:
    explicit CToolbarCustomizer(const QString& profilePath);

    // Takes the toolbars as they are now as their first state (call once, after they are
    // filled); controls that are not commands (a combo box) and toolbars without commands
    // are left out.
    void SetToolBars(const QList<QToolBar*>& bars);
    const QList<QToolBar*>& ToolBars() const { return m_bars; }
    // The commands of a toolbar in their first order.
    QList<QAction*> Commands(const QToolBar* bar) const;

    bool IsShown(const QToolBar* bar, const QAction* command) const;
    // Shows or hides a command on its toolbar and saves the choice. False, with the reason in
    // `error`, when the profile cannot be written (the toolbar changes all the same).
    bool SetShown(QToolBar* bar, QAction* command, bool shown, QString* error = nullptr);
    // Every toolbar with every command again; the saved choices go, in one write. False as
    // SetShown.
    bool ResetAll(QString* error = nullptr);
    // Applies the saved choices (at start).
    void Restore();
    const QString& ProfilePath() const { return m_profile; }

private:
    struct Bar
    {
        QToolBar* bar;
        QList<QAction*> commands; // first order
    };
    const Bar* Find(const QToolBar* bar) const;
    void Apply(const Bar& b, const QStringList& hidden);
    QStringList Hidden(const QToolBar* bar) const;
    bool Save(const QList<const Bar*>& bars, const QList<QStringList>& hidden, QString* error) const;

    QString m_profile;
    QList<QToolBar*> m_bars;
    QList<Bar> m_firstState;
};

// The customise dialog: the toolbars on the left, the commands of the chosen one on the
// right with a tick for each shown command, and a button that resets every toolbar. A
// change applies at once.
class CToolbarCustomizeDlg : public CLedDialog
{
    Q_OBJECT
public:
    CToolbarCustomizeDlg(CToolbarCustomizer& customizer, QWidget* parent = nullptr);

    QListWidget* ToolBarList() const { return m_pBars; }
    QListWidget* CommandList() const { return m_pCommands; }
    void ResetAll();

private:
    void FillCommands();
    // Tells the user that the choice could not be kept.
    void ReportSaveFailure(const QString& why);

    CToolbarCustomizer& m_customizer;
    QListWidget* m_pBars = nullptr;
    QListWidget* m_pCommands = nullptr;
};
