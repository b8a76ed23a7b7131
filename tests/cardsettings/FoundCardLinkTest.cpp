// The found-card link: what a found card puts into a screen (a table), and the dialog through
// the factory: the screen chosen in its list takes the card, then the screen-parameter dialog
// opens, and the list follows the screens that dialog leaves.
#include "cardsettings/LedScreenLightRelationDlg.h"

#include "cardsettings/SettingsDialogs.h"
#include "common/TempHome.h"
#include "forms/LedDialogFactory.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Checks that linking a found card copies its data into an existing screen, first by calling Link
// directly on tables of values, then through the dialog opened by the factory. Link takes the
// found card as source and the screen as target, and the target keeps its own name. In the dialog
// test a zero-delay timer works the modal dialog from inside its event loop, because Open does not
// return until the dialog closes. The handler registered for the screen-parameter dialog records
// what it was given and deletes a screen, so both the order of steps and the refilled list can be
// checked.
TEST(FoundCardLink, TheCardsModelSizeDisplayAndAddressGoIntoTheScreen)
{
    // The second line of fields is what the target must hold afterwards. Sizes beyond the model
    // come out smaller (2000 x 128 on model 6 gives 640 x 64), while 12000 x 12000 is not cut down
    // but replaced by 64 x 32.
    struct Case
    {
        const char* name;
        int model, width, height, colour;
        int series, outWidth, outHeight, outColour;
    } cases[] = {
        {"classic card within its sizes", 10, 256, 32, 1, 0, 256, 32, 1},
        {"series 1 card", 16, 192, 64, 0, 1, 192, 64, 0},
        {"too wide and tall for the model", 6, 2000, 128, 1, 0, 640, 64, 1},
        {"series 2 card above its sizes", 50, 480, 64, 0, 2, 384, 32, 0},
        {"a width the card could not report", 16, 12000, 12000, 0, 1, 64, 32, 0},
    };
    for (const Case& c : cases) {
        CLedScreenObj found(QStringLiteral("found"), c.width, c.height);
        found.SetCardModel(c.model);
        // Series 0 becomes 2 and series 2 becomes 0, while 1 stays 1, so the rows of series 0 and
        // 2 are the ones where the stored series contradicts the model.
        found.m_nCardSeries = 2 - c.series; // a series the card did not derive: the model's wins
        found.m_nColorType = c.colour;
        found.m_nScanMode = 3;
        found.m_strIpAddress = QStringLiteral("127.0.0.9");
        CLedScreenObj target(QStringLiteral("target"), 64, 16);
        // Starts on the serial line so that the network mode expected below can only come from the
        // link.
        target.m_nCommMode = COMM_MODE_SERIAL;
        CLedScreenLightRelationDlg::Link(found, target);
        EXPECT_EQ(target.m_nCardModel, c.model) << c.name;
        EXPECT_EQ(target.m_nCardSeries, c.series) << c.name;
        EXPECT_EQ(target.m_nWidth, c.outWidth) << c.name;
        EXPECT_EQ(target.m_nHeight, c.outHeight) << c.name;
        EXPECT_EQ(target.m_nColorType, c.outColour) << c.name;
        EXPECT_EQ(target.m_nScanMode, 3) << c.name;
        EXPECT_EQ(target.m_nCommMode, COMM_MODE_NETWORK) << c.name;
        EXPECT_EQ(target.m_strIpAddress, "127.0.0.9") << c.name;
        EXPECT_EQ(target.m_strName, "target") << c.name;
    }
    // A colour type the program does not know: the display block is cleared, row order 1.
    CLedScreenObj found(QStringLiteral("found"), 128, 32);
    found.SetCardModel(16);
    found.m_nColorType = 2;
    found.m_nScanMode = 3;
    // Row order 0 and scan mode 3 both differ from the expected 1 and 0, so copied values would
    // show up as failures.
    found.m_nRowOrder = 0;
    CLedScreenObj target(QStringLiteral("target"), 64, 16);
    CLedScreenLightRelationDlg::Link(found, target);
    EXPECT_EQ(target.m_nColorType, 0);
    EXPECT_EQ(target.m_nScanMode, 0);
    EXPECT_EQ(target.m_nRowOrder, 1);
}

TEST(FoundCardLink, TheChosenScreenTakesTheCardThenTheScreenParametersOpen)
{
    TempHome home;
    CKorvelantisDoc doc;
    // Added at the head: "oldest" is the list's tail and the dialog's first entry.
    auto* oldest = doc.m_listScreens.AddHead(new CLedScreenObj(QStringLiteral("oldest"), 64, 32));
    auto* middle = doc.m_listScreens.AddHead(new CLedScreenObj(QStringLiteral("middle"), 64, 32));
    auto* newest = doc.m_listScreens.AddHead(new CLedScreenObj(QStringLiteral("newest"), 64, 32));
    Q_UNUSED(newest);
    // Adding screens may have marked the document; cleared here, the flag checked at the end must
    // have been set while the dialog ran.
    doc.SetModifiedFlag(false);

    CLedDialogFactory factory;
    RegisterSettingsDialogs(factory);
    QList<LedDialogRequest> paraRequests;
    QString linkedIpWhenOpened;
    // Registered after the settings dialogs, so this handler answers for the screen-parameter
    // dialog and no second window opens. It reads the address of "middle" at the moment it is
    // called, which proves the card was linked before and not after.
    factory.Register(LedDialogKind::ScreenPara, [&](const LedDialogRequest& r) {
        paraRequests << r;
        linkedIpWhenOpened = middle->m_strIpAddress;
        // The screen-parameter dialog deletes the newest screen.
        r.screens->Delete(r.screens->GetHead());
        return int(CLedDialogFactory::kOk);
    });

    auto card = std::make_shared<CLedScreenObj>(QStringLiteral("card"), 128, 32);
    card->SetCardModel(16);
    card->m_strIpAddress = QStringLiteral("127.0.0.7");
    LedDialogRequest request;
    request.doc = &doc;
    request.screens = &doc.m_listScreens;
    request.screen = oldest; // the main window's current screen plays no part
    request.templateScreens << card;

    QStringList shownBefore, shownAfter;
    int firstRow = -1;
    // Queued before Open because Open blocks; the lambda runs once the dialog's own event loop is
    // turning. The locals it captures by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CLedScreenLightRelationDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < dlg->ScreenList()->count(); ++i)
            shownBefore << dlg->ScreenList()->item(i)->text();
        firstRow = dlg->ScreenList()->currentRow();
        // Row 0 is "oldest", row 1 "middle" and row 2 "newest", the reverse of the order in the
        // document's list.
        dlg->ScreenList()->setCurrentRow(1);
        // click() works synchronously: the link, the handler above and the refill of the list are
        // done when it returns, so the rows can be read straight away.
        dlg->LinkButton()->click();
        for (int i = 0; i < dlg->ScreenList()->count(); ++i)
            shownAfter << dlg->ScreenList()->item(i)->text();
        dlg->reject();
    });
    // The dialog is closed with reject(), yet the result must be kOk.
    EXPECT_EQ(factory.Open(LedDialogKind::FoundCardLink, request), CLedDialogFactory::kOk);

    const QString suffix = LoadStr(TextId::kScreenNameSuffix);
    EXPECT_EQ(shownBefore, QStringList({"1" + suffix, "2" + suffix, "3" + suffix}));
    EXPECT_EQ(firstRow, 0);
    ASSERT_EQ(paraRequests.size(), 1);
    EXPECT_EQ(paraRequests[0].screens, &doc.m_listScreens);
    EXPECT_EQ(paraRequests[0].doc, &doc);
    EXPECT_TRUE(paraRequests[0].templateScreens.isEmpty()) << "no new screen from a link";
    EXPECT_EQ(linkedIpWhenOpened, "127.0.0.7") << "the screen took the card before the dialog opened";
    EXPECT_EQ(middle->m_nCardModel, 16);
    EXPECT_EQ(middle->m_nCommMode, COMM_MODE_NETWORK);
    EXPECT_EQ(middle->m_nWidth, 128);
    // request.screen pointed at "oldest", so its unchanged address shows that the row chosen in
    // the list decides, not the request.
    EXPECT_NE(oldest->m_strIpAddress, "127.0.0.7");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(shownAfter, QStringList({"1" + suffix, "2" + suffix})) << "the list follows the screens";
}
