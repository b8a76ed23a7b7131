#pragma once

#include <QString>
#include <QTreeWidgetItem>

class CLedScreenObj;

// A row of the cluster-send list: the tick, the screen's name, its communication mode and
// parameters, its send status and the send-state icon. The row knows its screen by id.
class CLedScreenRecord : public QTreeWidgetItem
{
public:
    // Columns in display order.
    enum Column
    {
        COL_TICK = 0,
        COL_NAME,
        COL_MODE,
        COL_PARAM,
        COL_STATUS,
        COL_ICON,
        COL_COUNT
    };

    CLedScreenRecord(const CLedScreenObj& screen, bool ticked, int iconState);

    int ScreenId() const { return m_nScreenId; }
    bool IsTicked() const { return checkState(COL_TICK) == Qt::Checked; }
    void SetTicked(bool ticked);
    void SetStatusText(const QString& text);
    void SetIconState(int state);
    int IconState() const { return m_nIconState; }
    // Name, mode and parameters again from the screen.
    void Refresh(const CLedScreenObj& screen);

    // The communication mode's text and the parameter text of a screen.
    static QString ModeText(const CLedScreenObj& screen);
    static QString ParamText(const CLedScreenObj& screen);
    // "SEND_NONE", "WAIT_SENDING", "SENDING", "SEND_SUC", "SEND_ERR" by send state.
    static QString IconStateText(int state);

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    int m_nScreenId;
    int m_nIconState = 0;
};
