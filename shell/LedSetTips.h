#pragma once

#include "forms/LedDialog.h"

class QPlainTextEdit;

// "设置小贴士": the page with the multi-line tip text. The caller fills it before and reads
// it after; Cancel leaves the caller's text and the profile alone.
class CLedSetTips : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedSetTips(const QString& text, QWidget* parent = nullptr);
    // The text: the caller's until OK, then what the page held.
    QString Text() const { return m_strText; }
    QPlainTextEdit* Edit() const { return m_edit; }

    // The tip of the status bar: "Tip"/"TipsInfo" of the profile, or the welcome text.
    static QString StoredTip(const QString& profilePath);
    // The profile keeps one line per value: line breaks become single spaces, NULs go.
    static QString StorableTip(const QString& text);
    // Runs the page over `*tip`; on OK the new text is stored in the profile and in `*tip`.
    static bool EditTip(QWidget* parent, const QString& profilePath, QString* tip);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QString m_strText;
    QPlainTextEdit* m_edit;
};
