#pragma once

#include "forms/LedDialog.h"

#include <QStringList>

class QCheckBox;
class QLabel;
struct LanguageRecord;

// The tip of the day: one tip per line of the interface language's tips file, "next" goes
// round, and whether it opens at start-up ("Tip"/"StartUp" of the profile, default yes).
// The Simplified Chinese tips are tips.txt in the data folder (built in when it is missing);
// the other languages' tips are Language/<language file base>.tips.txt beside it.
class CTipOfTheDayDlg : public CLedDialog
{
    Q_OBJECT
public:
    // `tipsPath` is the Simplified Chinese tips file; the current language picks its own.
    CTipOfTheDayDlg(const QString& tipsPath, const QString& profilePath, QWidget* parent = nullptr);
    QString CurrentTip() const;
    void NextTip();

    // The tips of a file's text: its non-blank lines, trimmed.
    static QStringList ParseTips(const QString& text);
    // The tips file of a language, given the Simplified Chinese one: the language's own
    // file when it holds a tip, else the Simplified Chinese one.
    static QString TipsFileFor(const LanguageRecord& language, const QString& chineseTipsPath);
    // The tips to show for a language: those of its file; the Simplified Chinese file's when
    // that has none; the built-in tips when neither has any.
    static QStringList TipsFor(const LanguageRecord& language, const QString& chineseTipsPath);
    // The built-in Simplified Chinese tips file's text.
    static QByteArray BuiltinTips();
    // Makes the Simplified Chinese tips file with the built-in tips when there is none, or
    // when it holds only the placeholder an earlier version wrote; errors are ignored.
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
