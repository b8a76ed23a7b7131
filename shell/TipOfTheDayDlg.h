#pragma once

#include "forms/LedDialog.h"

#include <QStringList>

class QCheckBox;
class QLabel;

// The tip of the day: one tip per line of tips.txt in the data folder, "next" goes round,
// and whether it opens at start-up ("Tip"/"StartUp" of the profile, default yes).
class CTipOfTheDayDlg : public CLedDialog
{
    Q_OBJECT
public:
    CTipOfTheDayDlg(const QString& tipsPath, const QString& profilePath, QWidget* parent = nullptr);
    QString CurrentTip() const;
    void NextTip();

    // The tips of a file's text: its non-blank lines, trimmed.
    static QStringList ParseTips(const QString& text);
    // Makes the tips file when there is none ("No Txt Tips File!"); errors are ignored.
    static void EnsureTipsFile(const QString& tipsPath);
    static bool ShowAtStartup(const QString& profilePath);

    void done(int r) override; // stores "show at start-up"

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QString m_profile;
    bool m_bShowAtStart = true;
    QStringList m_tips;
    int m_index = 0;
    QLabel* m_text;
    QCheckBox* m_showAtStart;
};
