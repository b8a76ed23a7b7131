#pragma once

#include "shell/LanguageRecord.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

class QMainWindow;
class QMenu;
class QWidget;

// Loads an interface language and puts its texts on windows that were built before.
//
// The windows name their texts by string-table id (forms/LedWidgetText.h); the switch puts
// the new language's texts on them by those ids.
class CLanguageSwitch
{
public:
    // The folder of the language files (Language/ in the data folder).
    static QString LanguageFolder();
    // Loads a language's texts from its file in `folder`. A missing or malformed file is
    // refused and changes nothing (false). Simplified Chinese is built in: without its file
    // the built-in texts come back. Ids that the file lacks (a copy made by an older version)
    // take their texts from the shipped file of the language, when there is a sound one. On
    // success the language becomes the current one.
    static bool SetLanguage(const LanguageRecord& record, const QString& folder = LanguageFolder());
    // Where the shipped language files are (none by default).
    static void SetShippedFolder(const QString& folder);
    // The language id loaded last; 0 before the first successful switch.
    static int CurrentLanguage();
    // The locale of the current language, for the windows' dates and numbers.
    static QLocale CurrentLocale();
    static void SetCurrentLanguageForTest(int langId);

    // Resets the texts of `root` and its children from their text ids (ApplyTexts).
    static void RetranslateWidgets(QWidget* root);
    // Connects the language items ("langChinese", "langTraditional", "langEnglish",
    // "langJapanese") to `choose` with their language id; items the window lacks are made in a
    // language menu of their own (before the help menu), which is returned. Items are checked
    // by language.
    static QMenu* CreateLanguageMenu(QMainWindow* window, const std::function<void(int)>& choose);
    // Checks the language item of the current language.
    static void UpdateLanguageChecks(QWidget* root);

    // What a window shows: every action, menu, toolbar, dock widget and status-bar label.
    struct WindowText
    {
        QString kind; // "action", "menu", "toolbar", "dock", "status"
        QString name; // object name
        int textId;   // -1 when it has none
        QString text;
        bool checked;
    };
    static QList<WindowText> WindowTexts(QMainWindow* window);
    // Whether a text holds Chinese or Japanese characters or their punctuation.
    static bool HasCjk(const QString& text);

    // Puts a text kept from before a switch (a screen's last status) into the new language:
    // a text that is the old text of an id becomes that id's new text; a text that starts with
    // one (the longest, two characters or more: "发送成功 12 KByte") has that part replaced.
    // Of ids sharing an old text the lowest counts. A null string when no id's text fits.
    static QString TranslateKeptText(const QString& text, const QHash<int, QString>& before,
                                     const QHash<int, QString>& after);
};
