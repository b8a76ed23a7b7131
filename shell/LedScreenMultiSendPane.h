#pragma once

#include "shell/LedMultiSendThread.h"

#include <QWidget>
#include <functional>
#include <memory>

class CLedScreenObj;
class CLedScreenObjList;
class CLedScreenRecord;
class QTreeWidget;
class QTreeWidgetItem;

// The cluster-send pane: every screen of the project with a tick, its communication mode
// and parameters, its send status and state icon. A card command given in cluster mode
// goes to every ticked screen in turn on the pane's send thread.
class CLedScreenMultiSendPane : public QWidget, private ILedClusterCommands
{
    Q_OBJECT
public:
    // Makes and starts the command for a screen (the real card commands by default).
    using CommandMaker =
        std::function<std::unique_ptr<ILedClusterJob>(CLedScreenObj* screen, int code, int param)>;

    explicit CLedScreenMultiSendPane(QWidget* parent = nullptr);
    ~CLedScreenMultiSendPane() override;

    // Shows the list (not owned); stops a send under way first.
    void SetScreenList(CLedScreenObjList* list);
    // The screen of the first selected row, or null.
    CLedScreenObj* GetSelectedScreen() const;
    // Sends the command to the ticked screens (busy while a pass is under way).
    void SendCommand(int code, int param);
    // The row of the screen shows its status text and send state.
    void UpdateScreenRow(CLedScreenObj* screen, const QString& status);
    void RefreshColumnTitles();
    // After a language switch: each row's mode, parameters and tick tool-tip in the new language,
    // and its status text through `translate` (a null string from it keeps the text).
    void RetitleRows(const std::function<QString(const QString&)>& translate);
    void StopSendThread();
    // A pass over the ticked screens is under way.
    bool IsSending() const { return m_sender.PassUnderWay(); }
    // Screens busy with a command of their own (started in single mode) are left out of a
    // pass with the busy status instead of being sent to twice at once.
    void SetBusyCheck(std::function<bool(int screenId)> busy) { m_isBusy = std::move(busy); }
    // Ticks (or unticks) every row and its screen.
    void TickAll(bool tick);

    QTreeWidget* Report() const { return m_wndReport; }
    CLedScreenRecord* RowOf(int screenId) const;
    CLedMultiSendThread* Sender() { return &m_sender; }
    void SetCommandMaker(CommandMaker maker) { m_makeCommand = std::move(maker); }

    // The real card command for a screen, started.
    static std::unique_ptr<ILedClusterJob> StartCardCommand(CLedScreenObj* screen, int code, int param);

signals:
    void statusCode(int screenId, int code);
    // A screen was refused (empty program, overlapping areas): the text to show.
    void message(const QString& text);
    // The selection moved to this screen (null: none).
    void screenSelected(CLedScreenObj* screen);

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    // ILedClusterCommands, on this thread.
    QList<int> TickedScreenIds() override;
    std::unique_ptr<ILedClusterJob> StartCommand(int screenId, int code, int param) override;
    void ReportBusy() override;

    CLedScreenObj* ScreenById(int screenId) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnHeaderMenu(const QPoint& pos);

    QTreeWidget* m_wndReport;
    CLedScreenObjList* m_pScreenList = nullptr;
    CommandMaker m_makeCommand;
    std::function<bool(int screenId)> m_isBusy;
    CLedMultiSendThread m_sender;
    bool m_bFilling = false;
};
