/*
 * Shows one tip at a time from a text file chosen by interface language, and keeps the start-up
 * tick in the profile. The constructor picks the file, reads it and falls back where it holds
 * nothing, so NextTip just moves an index through a list that stays fixed while the dialog is
 * open. Reading and EnsureTipsFile share the size limit and the placeholder test. The tick goes to
 * its check box through UpdateData(false) and comes back through UpdateData(true) in done(), which
 * writes it before the dialog ends.
 */
#include "shell/TipOfTheDayDlg.h"

#include "forms/DataExchange.h"
#include "forms/TextFormat.h"
#include "platform/IniFile.h"
#include "platform/ReadRegularFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LanguageRecord.h"
#include "shell/LanguageSwitch.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
constexpr qint64 kMaxTipsFileSize = 1024 * 1024;
// What an earlier version wrote when the tips file was missing: not a tip.
const QByteArray kPlaceholder = QByteArrayLiteral("No Txt Tips File!");

// A failed read and a file with nothing but the placeholder both give an empty list, so callers
// need one test, isEmpty(), to fall back to other tips.
QStringList ReadTips(const QString& path)
{
    QByteArray data;
    if (!ReadRegularFile(path, data, nullptr, kMaxTipsFileSize) || data.trimmed() == kPlaceholder)
        return {};
    return CTipOfTheDayDlg::ParseTips(QString::fromUtf8(data));
}

// An unknown current language gets the first record, so the table must hold at least one.
const LanguageRecord& CurrentLanguageRecord()
{
    const LanguageRecord* r = FindLanguage(CLanguageSwitch::CurrentLanguage());
    return r ? *r : LanguageRecords().first();
}
} // namespace

CTipOfTheDayDlg::CTipOfTheDayDlg(const QString& tipsPath, const QString& profilePath, QWidget* parent)
    : CLedDialog(parent), m_profile(profilePath), m_text(new QLabel(this)),
      m_showAtStart(new QCheckBox(LoadStr(TextId::kTipOfDayShowAtStart), this))
{
    setObjectName(QStringLiteral("tipOfTheDayDlg"));
    SetCaptionId(TextId::kTipOfDayTitle);
    m_tips = TipsFor(CurrentLanguageRecord(), tipsPath);
    auto* heading = new QLabel(LoadStr(TextId::kTipOfDayHeading), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    m_text->setObjectName(QStringLiteral("tipText"));
    m_text->setWordWrap(true);
    m_text->setMinimumSize(320, 100);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_showAtStart->setObjectName(QStringLiteral("showAtStartCheck"));
    // Must be set before UpdateData(false) below, which copies it into the check box.
    m_bShowAtStart = ShowAtStartup(m_profile);
    auto* next = new QPushButton(LoadStr(TextId::kTipOfDayNext), this);
    next->setObjectName(QStringLiteral("nextButton"));
    auto* close = new QPushButton(LoadStr(TextId::kTipOfDayClose), this);
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &CTipOfTheDayDlg::NextTip);
    connect(close, &QPushButton::clicked, this, &CLedDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(m_showAtStart);
    row->addStretch(1);
    row->addWidget(next);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_text, 1);
    layout->addLayout(row);
    m_text->setText(CurrentTip());
    UpdateData(false);
}

void CTipOfTheDayDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Check(m_showAtStart, m_bShowAtStart);
}

QString CTipOfTheDayDlg::CurrentTip() const
{
    // value() gives an empty string for an index outside the list, so a dialog without tips shows
    // a blank label.
    return m_tips.value(m_index);
}

void CTipOfTheDayDlg::NextTip()
{
    if (m_tips.isEmpty())
        return;
    // With three tips, index 2 goes to (2 + 1) % 3 = 0; the test above keeps the modulus from
    // being zero.
    m_index = (m_index + 1) % m_tips.size();
    m_text->setText(CurrentTip());
}

QStringList CTipOfTheDayDlg::ParseTips(const QString& text)
{
    QStringList tips;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming also takes the carriage return of a CRLF file: "a\r\n\r\n b" gives "a" and "b".
        const QString tip = line.trimmed();
        if (!tip.isEmpty())
            tips.append(tip);
    }
    return tips;
}

QString CTipOfTheDayDlg::TipsFileFor(const LanguageRecord& language, const QString& chineseTipsPath)
{
    if (language.builtin)
        return chineseTipsPath;
    // For data/tips.txt and the file base xx this is data/Language/xx.tips.txt.
    const QString own =
        QFileInfo(chineseTipsPath)
            .dir()
            .filePath(QStringLiteral("Language/%1.tips.txt").arg(QString::fromLatin1(language.fileBase)));
    return ReadTips(own).isEmpty() ? chineseTipsPath : own;
}

QStringList CTipOfTheDayDlg::TipsFor(const LanguageRecord& language, const QString& chineseTipsPath)
{
    QStringList tips = ReadTips(TipsFileFor(language, chineseTipsPath));
    if (tips.isEmpty())
        tips = ParseTips(QString::fromUtf8(BuiltinTips()));
    return tips;
}

QByteArray CTipOfTheDayDlg::BuiltinTips()
{
    QFile f(QStringLiteral(":/tips/tips.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CTipOfTheDayDlg::EnsureTipsFile(const QString& tipsPath)
{
    const QFileInfo info(tipsPath);
    if (info.exists() && !info.isFile())
        return; // a folder or other non-file of that name: left alone, the built-in tips show
    if (info.isFile()) {
        QByteArray data;
        if (!ReadRegularFile(tipsPath, data, nullptr, kMaxTipsFileSize) || data.trimmed() != kPlaceholder)
            return; // the user's own tips, even an empty file, are kept
    }
    // QSaveFile replaces the file at commit(), so a failed open or write leaves what was there
    // before.
    QSaveFile f(tipsPath);
    if (f.open(QIODevice::WriteOnly) && f.write(BuiltinTips()) >= 0)
        f.commit();
}

bool CTipOfTheDayDlg::ShowAtStartup(const QString& profilePath)
{
    return GetPrivateProfileInt(QStringLiteral("Tip"), QStringLiteral("StartUp"), 1, profilePath) != 0;
}

void CTipOfTheDayDlg::done(int r)
{
    // Fetches the tick from the check box; without it the value read at construction would be
    // written back.
    UpdateData(true);
    QString why;
    // A failed write is reported but does not keep the dialog open.
    if (!WritePrivateProfileString(QStringLiteral("Tip"), QStringLiteral("StartUp"),
                                   m_bShowAtStart ? QStringLiteral("1") : QStringLiteral("0"), m_profile,
                                   &why))
        QMessageBox::warning(this, QStringLiteral("Korvelantis"),
                             FormatText(LoadStr(TextId::kSettingsSaveFailed), {m_profile, why}));
    CLedDialog::done(r);
}
