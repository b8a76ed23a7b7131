#pragma once

#include <QDialog>

class QPlainTextEdit;

// "设置小贴士": the page with the multi-line tip text. The caller fills it before and reads
// it after; Cancel leaves the caller's text and the profile alone.
class CLedSetTips : public QDialog
{
    Q_OBJECT
public:
    explicit CLedSetTips(const QString& text, QWidget* parent = nullptr);
    QString Text() const;
    QPlainTextEdit* Edit() const { return m_edit; }

    // The tip of the status bar: "Tip"/"TipsInfo" of the profile, or the welcome text.
    static QString StoredTip(const QString& profilePath);
    // The profile keeps one line per value: line breaks become single spaces, NULs go.
    static QString StorableTip(const QString& text);
    // Runs the page over `*tip`; on OK the new text is stored in the profile and in `*tip`.
    static bool EditTip(QWidget* parent, const QString& profilePath, QString* tip);

private:
    QPlainTextEdit* m_edit;
};
