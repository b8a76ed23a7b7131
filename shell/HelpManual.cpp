/*
 * Finds the manual for the interface language and opens it, through a replaceable opener or else
 * the desktop. ManualPath picks the file and Open checks that it exists, since the English
 * fallback is returned untested.
 */
#include "shell/HelpManual.h"

#include "forms/MessageService.h"
#include "forms/TextFormat.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LanguageRecord.h"
#include "shell/LanguageSwitch.h"
#include "shell/ProfileFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Empty until SetOpener is called; an empty function selects the desktop's browser.
CHelpManual::UrlOpener g_opener;

QString FileOf(const QString& shippedDir, const QString& folder)
{
    return QDir(shippedDir).filePath(QStringLiteral("help/%1/index.html").arg(folder));
}

} // namespace

QString CHelpManual::ManualPath(const QString& shippedDir, const QString& locale)
{
    // zh_CN and zh_TW have manuals of their own; the others by language ("en_US" -> "en").
    for (const QString& folder : {locale, locale.section(QLatin1Char('_'), 0, 0)}) {
        // "en_US" tries help/en_US, then help/en; "zh_TW" tries its own folder, then help/zh,
        // before falling back to English.
        if (!folder.isEmpty() && QFileInfo(FileOf(shippedDir, folder)).isFile())
            return FileOf(shippedDir, folder);
    }
    return FileOf(shippedDir, QStringLiteral("en"));
}

bool CHelpManual::Open(QWidget* parent)
{
    const LanguageRecord* record = FindLanguage(CLanguageSwitch::CurrentLanguage());
    // A language without a record is treated as zh_CN.
    const QString locale = record ? QString::fromLatin1(record->locale) : QStringLiteral("zh_CN");
    const QString path = ManualPath(ShippedDataDir(), locale);
    if (!QFileInfo(path).isFile()) {
        const QString text = FormatText(LoadStr(TextId::kHelpMissing), {QDir::toNativeSeparators(path)});
        Messages::Tell(parent, QStringLiteral("Korvelantis"), text, Messages::Icon::Warning);
        return false;
    }
    // The opener's own result is returned, so false can also mean that the file exists but was not
    // opened.
    if (g_opener)
        return g_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CHelpManual::SetOpener(UrlOpener opener)
{
    g_opener = std::move(opener);
}
