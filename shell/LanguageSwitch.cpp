#include "shell/LanguageSwitch.h"

#include "forms/LedWidgetText.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTranslator>

namespace {

int g_currentLanguage = 0;
QString g_shippedFolder;
QTranslator* g_qtTranslator = nullptr;

// Qt's own texts (the buttons of message boxes, the file and font dialogs) in the language:
// Qt's translations as the system installs them. Without them Qt speaks English.
void InstallQtTranslations(const char* locale)
{
    if (!QCoreApplication::instance())
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale language{QString::fromLatin1(locale)};
    if (!translator->load(language, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
        !translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        translator = nullptr;
    }
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
    }
    g_qtTranslator = translator;
    if (translator)
        QCoreApplication::installTranslator(translator);
}

const char* const kLangId = "langId";

int PropertyId(const QObject* o, const char* name)
{
    bool ok = false;
    const int id = o->property(name).toInt(&ok);
    return ok ? id : -1;
}

} // namespace

QString CLanguageSwitch::LanguageFolder()
{
    return DataPath(QStringLiteral("Language"));
}

bool CLanguageSwitch::SetLanguage(const LanguageRecord& record, const QString& folder)
{
    const QString path = QDir(folder).filePath(LanguageFileName(record));
    if (record.builtin && !QFileInfo::exists(path)) {
        StringTable::ResetToBuiltin();
    } else {
        QHash<int, QString> texts;
        if (!StringTable::ReadLanguageFile(path, &texts))
            return false; // missing or malformed: the previous texts stay
        QHash<int, QString> shipped;
        if (!g_shippedFolder.isEmpty() &&
            StringTable::ReadLanguageFile(QDir(g_shippedFolder).filePath(LanguageFileName(record)),
                                          &shipped)) {
            for (auto it = shipped.constBegin(); it != shipped.constEnd(); ++it) {
                if (!texts.contains(it.key()))
                    texts.insert(it.key(), it.value());
            }
        }
        StringTable::InstallTexts(std::move(texts));
    }
    // The process-wide locales (the C library's and Qt's default) stay as they are: worker
    // threads format and parse numbers and dates while the switch runs, and the card data must
    // not depend on the interface language. The windows take the language's locale instead
    // (CurrentLocale).
    g_currentLanguage = record.langId;
    InstallQtTranslations(record.locale);
    const Qt::LayoutDirection direction = record.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (QApplication::layoutDirection() != direction)
        QApplication::setLayoutDirection(direction);
    return true;
}

void CLanguageSwitch::SetShippedFolder(const QString& folder)
{
    g_shippedFolder = folder;
}

int CLanguageSwitch::CurrentLanguage()
{
    return g_currentLanguage;
}

QLocale CLanguageSwitch::CurrentLocale()
{
    const LanguageRecord* r = FindLanguage(g_currentLanguage);
    return QLocale(QString::fromLatin1(r ? r->locale : LanguageRecords().first().locale));
}

void CLanguageSwitch::SetCurrentLanguageForTest(int langId)
{
    g_currentLanguage = langId;
}

void CLanguageSwitch::RetranslateWidgets(QWidget* root)
{
    ApplyTexts(root);
}

QMenu* CLanguageSwitch::CreateLanguageMenu(QMainWindow* window, const std::function<void(int)>& choose)
{
    const char* const names[] = {"langChinese", "langTraditional", "langEnglish", "langJapanese"};
    // The window may have made the language items itself (its command table): they are used
    // as they are, and only the ones missing are made here, in a language menu of their own.
    QMenu* menu = nullptr;
    auto* group = new QActionGroup(window);
    group->setExclusive(true);
    int i = 0;
    for (const LanguageRecord& r : LanguageRecords()) {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(names[i]));
        if (!a) {
            if (!menu) {
                menu = new QMenu(LoadStr(TextId::kPopupLanguage), window);
                menu->setObjectName(QStringLiteral("menuLanguage"));
                SetTextId(menu, TextId::kPopupLanguage);
            }
            a = menu->addAction(LoadStr(r.command));
            a->setObjectName(QString::fromLatin1(names[i]));
        }
        ++i;
        if (TextIdOf(a) < 0)
            SetTextId(a, r.command);
        a->setProperty(kLangId, r.langId);
        a->setCheckable(true);
        a->setEnabled(true); // every language is available here
        a->setActionGroup(group);
        const int langId = r.langId;
        QObject::connect(a, &QAction::triggered, window, [choose, langId] { choose(langId); });
    }
    if (menu) {
        // Before the help menu: the one that holds the about item.
        QAction* before = nullptr;
        for (QAction* top : window->menuBar()->actions()) {
            if (QMenu* m = top->menu()) {
                if (m->objectName() == QLatin1String("menuHelp") ||
                    m->actions().contains(window->findChild<QAction*>(QStringLiteral("appAbout"))))
                    before = top;
            }
        }
        window->menuBar()->insertMenu(before, menu);
    }
    UpdateLanguageChecks(window);
    return menu;
}

void CLanguageSwitch::UpdateLanguageChecks(QWidget* root)
{
    for (QAction* a : root->findChildren<QAction*>()) {
        const int langId = PropertyId(a, kLangId);
        if (langId > 0)
            a->setChecked(langId == g_currentLanguage);
    }
}

QList<CLanguageSwitch::WindowText> CLanguageSwitch::WindowTexts(QMainWindow* window)
{
    QList<WindowText> out;
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        if (a->menu()) // a menu's own action: listed with the menu
            continue;
        out.append({QStringLiteral("action"), a->objectName(), TextIdOf(a), a->text(), a->isChecked()});
    }
    for (QMenu* m : window->findChildren<QMenu*>()) {
        if (m->title().isEmpty())
            continue; // context menus without a title
        out.append({QStringLiteral("menu"), m->objectName(), TextIdOf(m), m->title(), false});
    }
    for (QToolBar* t : window->findChildren<QToolBar*>()) {
        if (t->windowTitle().isEmpty())
            continue; // a pane's own toolbar, never listed by title
        out.append({QStringLiteral("toolbar"), t->objectName(), TextIdOf(t), t->windowTitle(), false});
    }
    for (QDockWidget* d : window->findChildren<QDockWidget*>())
        out.append({QStringLiteral("dock"), d->objectName(), TextIdOf(d), d->windowTitle(), false});
    for (QLabel* l : window->statusBar()->findChildren<QLabel*>()) {
        const QString text = Qt::mightBeRichText(l->text())
                                 ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                 : l->text();
        out.append({QStringLiteral("status"), l->objectName(), TextIdOf(l), text, false});
        if (!l->toolTip().isEmpty())
            out.append({QStringLiteral("statustip"), l->objectName(), -1, l->toolTip(), false});
    }
    return out;
}

bool CLanguageSwitch::HasCjk(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

QString CLanguageSwitch::TranslateKeptText(const QString& text, const QHash<int, QString>& before,
                                           const QHash<int, QString>& after)
{
    int bestId = -1;
    qsizetype bestLength = 0;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QString& old = it.value();
        // A whole text, or a beginning of two characters or more (one is too likely to begin
        // another text by chance).
        const bool fits =
            !old.isEmpty() && text.startsWith(old) && (old.size() == text.size() || old.size() >= 2);
        if (!fits || !after.contains(it.key()))
            continue;
        if (old.size() > bestLength || (old.size() == bestLength && it.key() < bestId)) {
            bestId = it.key();
            bestLength = old.size();
        }
    }
    if (bestId < 0)
        return QString();
    return after.value(bestId) + text.mid(bestLength);
}
