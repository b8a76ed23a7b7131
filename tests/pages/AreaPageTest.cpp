// The text page and what every area page shares: each control stores only its own member, a
// stored value the lists lack is shown and kept, the rectangle clamps, the border group and
// its series gate, the effect lists of the one effect table, fonts at 96 dpi, and pages that
// forget a deleted object across a language switch (run under the sanitizers).
#include "PageFixture.h"

#include "forms/XTComboBoxColor.h"
#include "model/AreaChoices.h"
#include "model/AreaKindTable.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/PropertyGrid.h"
#include "pages/LedObjPropertyText.h"
#include "platform/LogFont.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QStringList Items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The members of a text area a page may write, as one comparable value.
struct TextSnapshot
{
    explicit TextSnapshot(const CLedTextObj& t)
        : name(t.m_strName), text(t.m_strText), face(t.m_logFont.lf.FaceName()),
          rect(t.m_nX, t.m_nY, t.m_nWidth, t.m_nHeight), ints{t.m_logFont.lf.lfHeight,
                                                              t.m_logFont.lf.lfWeight,
                                                              t.m_logFont.lf.lfItalic,
                                                              t.m_logFont.lf.lfUnderline,
                                                              t.m_nColorIndex,
                                                              t.m_bMultiLine,
                                                              t.m_nLineSpacing,
                                                              t.m_nEffect,
                                                              t.m_nSpeed,
                                                              t.m_nStayTime,
                                                              t.m_bBorder,
                                                              t.m_border.m_bShow,
                                                              t.m_border.m_nKind,
                                                              t.m_border.m_nIndexSingle,
                                                              t.m_border.m_nIndexMulti,
                                                              t.m_border.m_nSpeed,
                                                              t.m_border.m_nMode,
                                                              t.m_border.m_nDirection,
                                                              t.m_border.m_nCustomSize,
                                                              int(t.m_border.m_crColor),
                                                              t.m_border.m_nTileLength,
                                                              t.m_border.m_nReserved1},
          picture(t.m_border.m_strPicture)
    {}
    bool operator==(const TextSnapshot&) const = default;
    QString name, text, face;
    QRect rect;
    std::vector<int> ints;
    QString picture;
};

} // namespace

using AreaPage = PageFixture;

TEST_F(AreaPage, ShowingAnotherAreaLeavesNothingOfTheFirst)
{
    CLedTextObj* a = AddText("A", 10, 2, 100, 32);
    a->m_strText = "alpha";
    a->m_logFont.lf.SetFaceName("NoSuchFaceAnywhere");
    a->m_logFont.lf.lfHeight = -15; // 11.25 points: no list item
    a->m_nColorIndex = 2;
    a->m_bBorder = 1;
    a->m_border.m_nIndexSingle = 50; // beyond the table
    a->m_nEffect = 99;
    CLedTextObj* b = AddText("B", 0, 0, 64, 16);
    b->m_strText = "beta";
    b->m_logFont.lf.SetFaceName(CLedObjPropertyText::InstalledFaces().value(0));
    b->m_logFont.lf.lfHeight = -16;

    host->ShowObject(a);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Text));
    EXPECT_EQ(Control<QLineEdit>("name")->text(), "A");
    EXPECT_EQ(Control<QComboBox>("face")->currentText(), "NoSuchFaceAnywhere");
    EXPECT_EQ(Control<QComboBox>("size")->currentText(), "11");
    EXPECT_EQ(Control<QComboBox>("patternA")->currentText(), "50");
    EXPECT_EQ(Control<QComboBox>("effect")->currentText(), "99");
    EXPECT_TRUE(Control<QCheckBox>("border")->isChecked());

    host->ShowObject(b);
    EXPECT_EQ(Control<QLineEdit>("name")->text(), "B");
    EXPECT_EQ(Control<QPlainTextEdit>("text")->toPlainText(), "beta");
    EXPECT_EQ(Control<QSpinBox>("x")->value(), 0);
    EXPECT_EQ(Control<QSpinBox>("width")->value(), 64);
    EXPECT_EQ(Control<QComboBox>("size")->currentText(), "12");
    EXPECT_EQ(Control<QComboBox>("face")->currentText(), CLedObjPropertyText::InstalledFaces().value(0));
    EXPECT_EQ(Control<QComboBox>("face")->findText("NoSuchFaceAnywhere"), -1); // A's face is gone
    EXPECT_EQ(Control<QComboBox>("size")->findText("11"), 9);                  // only the list's own "11"
    EXPECT_EQ(Control<QComboBox>("patternA")->findText("50"), -1);
    EXPECT_EQ(Control<QComboBox>("effect")->findText("99"), -1);
    EXPECT_FALSE(Control<QCheckBox>("border")->isChecked());
    EXPECT_EQ(Control<QComboBox>("color")->currentData().toInt(), 0);
    // Nothing was written while showing.
    EXPECT_EQ(a->m_strText, "alpha");
    EXPECT_EQ(a->m_logFont.lf.FaceName(), "NoSuchFaceAnywhere");
    EXPECT_EQ(a->m_logFont.lf.lfHeight, -15);
    EXPECT_EQ(a->m_border.m_nIndexSingle, 50);
}

TEST_F(AreaPage, EachControlWritesOnlyItsOwnMember)
{
    CLedTextObj* t = AddText("T", 8, 0, 64, 16);
    // Stored values no control can show.
    t->m_logFont.lf.SetFaceName("NoSuchFaceAnywhere");
    t->m_logFont.lf.lfHeight = 40;  // a positive cell height
    t->m_logFont.lf.lfWeight = 600; // neither bold nor normal
    t->m_logFont.lf.lfItalic = 5;
    t->m_nColorIndex = 102;
    t->m_nEffect = 99;
    t->m_nSpeed = 70;
    t->m_nLineSpacing = 500;
    t->m_bBorder = 1;
    t->m_border.m_nKind = 7;
    t->m_border.m_nIndexSingle = 50;
    t->m_border.m_nIndexMulti = -3;
    t->m_border.m_nMode = 9;
    t->m_border.m_nSpeed = 99;
    t->m_border.m_nCustomSize = 12;
    t->m_border.m_crColor = 0x123456;
    t->m_border.m_nTileLength = 77;
    t->m_border.m_nReserved1 = 66;
    host->ShowObject(t);

    struct Edit
    {
        const char* what;
        std::function<void()> act;
        std::function<void(TextSnapshot&)> expect; // the one change
    };
    const Edit edits[] = {
        {"name", [&] { Control<QLineEdit>("name")->setText("Renamed"); },
         [](TextSnapshot& s) { s.name = "Renamed"; }},
        {"text", [&] { Control<QPlainTextEdit>("text")->setPlainText("new text"); },
         [](TextSnapshot& s) { s.text = "new text"; }},
        {"size",
         [&] { Control<QComboBox>("size")->setCurrentIndex(Control<QComboBox>("size")->findText("12")); },
         [](TextSnapshot& s) { s.ints[0] = -16; }},
        {"bold", [&] { Control<QCheckBox>("bold")->click(); }, [](TextSnapshot& s) { s.ints[1] = 700; }},
        {"speed", [&] { Control<QComboBox>("speed")->setCurrentIndex(4); },
         [](TextSnapshot& s) { s.ints[8] = 4; }},
        {"multi-line", [&] { Control<QRadioButton>("multiLine")->click(); },
         [](TextSnapshot& s) { s.ints[5] = 1; }},
        {"border speed", [&] { Control<QComboBox>("borderSpeed")->setCurrentIndex(0); },
         [](TextSnapshot& s) {
             s.ints[15] = 1;  // the first speed stores 1
             s.ints[20] = 32; // tile length and thickness follow the record (an unknown kind
             s.ints[21] = 16; // counts as custom: 12, held to 28, + 4)
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        TextSnapshot expected(*t);
        e.act();
        e.expect(expected);
        EXPECT_EQ(TextSnapshot(*t), expected);
    }
    // The stored values are still listed as they are.
    EXPECT_EQ(Control<QComboBox>("face")->currentText(), "NoSuchFaceAnywhere");
    EXPECT_EQ(Control<QComboBox>("effect")->currentText(), "99");
    EXPECT_EQ(Control<QComboBox>("patternA")->currentText(), "50");
    EXPECT_EQ(Control<QComboBox>("borderMode")->currentText(), "9");
    EXPECT_EQ(t->m_border.m_nIndexSingle, 50);
    EXPECT_EQ(t->m_border.m_nMode, 9);
    EXPECT_EQ(t->m_border.m_nKind, 7);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AreaPage, RectangleEditsFollowTheOneRule)
{
    // A 480 x 64 screen; the program border (row 22 of the single table) is 8 pixels thick.
    struct Case
    {
        const char* control;
        int typed;
        bool programBorder;
        int x, y, w, h;
    } const cases[] = {
        {"width", 0, false, 100, 0, 16, 16}, // no width: 16
        {"width", -7, false, 100, 0, 16, 16},
        {"width", 999, false, 0, 0, 480, 16},  // wider than the screen: the screen, x moves back
        {"width", 400, false, 80, 0, 400, 16}, // past the right edge: x moves back, width kept
        {"x", 450, false, 416, 0, 64, 16},     // moved back inside
        {"x", -5, false, 0, 0, 64, 16},
        {"x", -5, true, 8, 8, 64, 16},       // never left of the border
        {"width", 999, true, 8, 8, 464, 16}, // the screen less twice the border
        {"height", 80, false, 100, 0, 64, 64},
        {"y", 60, false, 100, 48, 64, 16},
        {"height", 0, true, 8, 8, 64, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.typed));
        program->m_border.m_bShow = c.programBorder ? 1 : 0;
        program->m_border.m_nIndexSingle = 22;
        CLedTextObj* t = AddText("T", c.programBorder ? 8 : 100, c.programBorder ? 8 : 0, 64, 16);
        RecordingPreview preview;
        t->m_pPreviewWnd = &preview;
        host->ShowObject(t);
        Control<QSpinBox>(c.control)->setValue(c.typed);
        EXPECT_EQ(QRect(t->m_nX, t->m_nY, t->m_nWidth, t->m_nHeight), QRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(QRect(Control<QSpinBox>("x")->value(), Control<QSpinBox>("y")->value(),
                        Control<QSpinBox>("width")->value(), Control<QSpinBox>("height")->value()),
                  QRect(c.x, c.y, c.w, c.h));
        EXPECT_TRUE(preview.calls.contains("sync")); // the window moves with the area
        t->m_pPreviewWnd = nullptr;
        program->m_areas.Delete(t);
    }
}

TEST_F(AreaPage, BorderGroupStoresTheRecordAndKeepsWhatItCannotShow)
{
    CLedTextObj* t = AddText("T", 0, 0, 64, 32);
    host->ShowObject(t);
    auto* check = Control<QCheckBox>("border");
    ASSERT_TRUE(check->isEnabled()); // series 2
    check->click();
    EXPECT_EQ(t->m_bBorder, 1);
    EXPECT_EQ(t->m_border.m_bShow, 1);
    Control<QComboBox>("patternA")->setCurrentIndex(22);
    EXPECT_EQ(t->m_border.m_nIndexSingle, 22);
    EXPECT_EQ(t->m_border.m_nReserved1, 8); // the thickness of row 22
    // Two colours, then custom: the custom size is stored before the thickness is worked out.
    Control<QRadioButton>("borderKind1")->click();
    EXPECT_EQ(t->m_border.m_nKind, 1);
    EXPECT_FALSE(Control<QComboBox>("patternA")->isEnabled());
    EXPECT_TRUE(Control<QComboBox>("patternB")->isEnabled());
    t->m_border.m_strPicture = "/tmp/tile.png";
    host->ShowObject(t);
    Control<QRadioButton>("borderKind2")->click();
    EXPECT_EQ(t->m_border.m_nKind, 2);
    Control<QComboBox>("borderSize")->setCurrentIndex(0); // "4"
    EXPECT_EQ(t->m_border.m_nCustomSize, 0);
    EXPECT_EQ(t->m_border.m_nReserved1, 4);
    // Border motions keep the pages' order and store the model's numbers.
    auto* mode = Control<QComboBox>("borderMode");
    ASSERT_EQ(mode->count(), 4);
    const int stored[] = {0, 2, 1, 3}; // clockwise, anticlockwise, still, flash
    for (int i = 0; i < 4; ++i) {
        mode->setCurrentIndex(i);
        EXPECT_EQ(t->m_border.m_nMode, stored[i]);
    }
    // Border speeds store 1 to 64.
    Control<QComboBox>("borderSpeed")->setCurrentIndex(63);
    EXPECT_EQ(t->m_border.m_nSpeed, 64);

    // A stored pattern beyond the list is kept: shown as it is, nothing writes it back.
    t->m_border.m_nKind = 0;
    t->m_border.m_nIndexSingle = 40;
    host->ShowObject(t);
    EXPECT_EQ(Control<QComboBox>("patternA")->currentText(), "40");
    Control<QLineEdit>("name")->setText("x");
    host->Page(LedPageKind::Text)->ExchangeObject(true);
    EXPECT_EQ(t->m_border.m_nIndexSingle, 40);

    // Card models 3 and 4 offer 11 and 16 patterns; the lists follow the shown area's screen.
    CLedScreenObj small(QStringLiteral("small"), 64, 32);
    small.SetCardModel(3);
    CLedProgramObj* p = small.AddNewProgram();
    auto* other = new CLedTextObj("O", small.m_nCardSeries);
    other->m_pProgram = p;
    p->m_areas.AddHead(other);
    host->ShowObject(other);
    EXPECT_EQ(Control<QComboBox>("patternA")->count(), 11);
    EXPECT_EQ(Control<QComboBox>("patternB")->count(), 16);
    host->ShowObject(t);
    EXPECT_EQ(Control<QComboBox>("patternA")->count(), 35 + 1); // and the stored 40
    EXPECT_EQ(Control<QComboBox>("patternB")->count(), 20);
}

TEST_F(AreaPage, AreaBordersBelongToSeriesTwoButAreKeptElsewhere)
{
    screen->SetCardModel(16); // series 1
    CLedTextObj* t = AddText("T", 0, 0, 64, 32);
    t->m_bBorder = 1;
    t->m_border.m_bShow = 1;
    host->ShowObject(t);
    auto* check = Control<QCheckBox>("border");
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(Control<QComboBox>("patternA")->isEnabled());
    EXPECT_EQ(t->m_bBorder, 1); // not cleared in the object
    host->Page(LedPageKind::Text)->ExchangeObject(true);
    EXPECT_EQ(t->m_bBorder, 1);
    // The compile and the preview ignore it; back on series 2 the border is there again.
    EXPECT_FALSE(t->HasBorder());
    EXPECT_EQ(t->ContentBorder(), 0);
    screen->SetCardModel(40);
    EXPECT_TRUE(t->HasBorder());
    host->ShowObject(t);
    EXPECT_TRUE(Control<QCheckBox>("border")->isChecked());
}

TEST_F(AreaPage, EffectAndSpeedListsComeFromTheOneTable)
{
    struct Case
    {
        int model; // the series follows the model
    } const cases[] = {{0}, {2}, {3}, {5}, {12}, {16}, {17}, {40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        screen->SetCardModel(c.model);
        CLedTextObj* t = AddText("T", 0, 0, 64, 16);
        host->ShowObject(t);
        // The page offers what the grid offers, number for number.
        CPropertyGrid grid;
        t->FillPropertyGrid(&grid);
        const CPropertyGridItem* effects = grid.FindItem(TextId::kTextEffects)->GetChild(0);
        auto* combo = Control<QComboBox>("effect");
        ASSERT_EQ(size_t(combo->count()), effects->GetOptions().size());
        const std::vector<int> ids = CAreaChoices::EffectTextIds(screen->m_nCardSeries, c.model);
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_EQ(combo->itemText(i), effects->GetOptions()[size_t(i)].caption);
            EXPECT_EQ(combo->itemText(i), LoadStr(ids[size_t(i)]));
            EXPECT_EQ(combo->itemData(i).toInt(), i);
        }
        program->m_areas.Delete(t);
    }
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    host->ShowObject(t);
    const QStringList speeds = Items(Control<QComboBox>("speed"));
    ASSERT_EQ(speeds.size(), 64);
    EXPECT_EQ(speeds.front(), LoadStr(TextId::kSpeedFastest));
    EXPECT_EQ(speeds[1], "2");
    EXPECT_EQ(speeds.back(), LoadStr(TextId::kSpeedSlowest));
    EXPECT_EQ(Control<QComboBox>("speed")->itemData(63).toInt(), 63);
    EXPECT_EQ(Control<QComboBox>("borderSpeed")->itemData(0).toInt(), 1);
}

TEST_F(AreaPage, TheEffectSetsTheStayTimeAndTheStayTimeIsCheckedAlone)
{
    struct Case
    {
        int model, effectText, stay;
    } const cases[] = {
        {40, TextId::kEffectStatic, 1},   {40, TextId::kEffectMoveLeft, 1}, {40, TextId::kEffectRandom, 0},
        {40, TextId::kEffectScrollUp, 0}, {5, TextId::kEffectInstant, 1},   {5, TextId::kEffectMoveLeft, 0},
        {5, TextId::kEffectStatic, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectText);
        screen->SetCardModel(c.model);
        CLedTextObj* t = AddText("T", 0, 0, 64, 16);
        t->m_nStayTime = 7;
        host->ShowObject(t);
        auto* effect = Control<QComboBox>("effect");
        effect->setCurrentIndex(effect->findText(LoadStr(c.effectText)));
        EXPECT_EQ(t->m_nEffect, effect->currentIndex());
        EXPECT_EQ(t->m_nStayTime, c.stay);
        EXPECT_EQ(Control<QLineEdit>("stay")->text(), QString::number(c.stay));
        program->m_areas.Delete(t);
    }
    screen->SetCardModel(40);
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    t->m_nStayTime = 9;
    host->ShowObject(t);
    auto* stay = Control<QLineEdit>("stay");
    stay->setText("300"); // refused with the range prompt, nothing stored
    EXPECT_EQ(messages,
              QStringList{LoadStr(TextId::kEnterIntegerBetween).replace("%1", "0").replace("%2", "255")});
    EXPECT_EQ(t->m_nStayTime, 9);
    Control<QLineEdit>("name")->setText("still written"); // the other fields are not refused
    EXPECT_EQ(t->m_strName, "still written");
    stay->setText(""); // an empty edit is 0
    EXPECT_EQ(stay->text(), "0");
    EXPECT_EQ(t->m_nStayTime, 0);
}

TEST_F(AreaPage, FontsAtNinetySixDotsPerInch)
{
    EXPECT_EQ(PointsToFontHeight(12), -16);
    EXPECT_EQ(FontHeightToPoints(-16), 12);
    EXPECT_EQ(PointsToFontHeight(9), -12);
    EXPECT_EQ(FontHeightToPoints(-15), 11);
    EXPECT_EQ(FontHeightToPoints(INT32_MIN), 1610612736);

    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    t->m_logFont.lf.lfHeight = -16;
    host->ShowObject(t);
    auto* size = Control<QComboBox>("size");
    EXPECT_EQ(size->currentText(), "12");
    EXPECT_EQ(size->itemText(0), "2");
    EXPECT_EQ(size->itemText(size->count() - 1), "128");
    size->setCurrentIndex(size->findText("2"));
    EXPECT_EQ(t->m_logFont.lf.lfHeight, -3);
    // A stored size the list lacks (200 points) is shown as it is and kept.
    t->m_logFont.lf.lfHeight = PointsToFontHeight(200);
    host->ShowObject(t);
    EXPECT_EQ(size->currentText(), "200");
    host->Page(LedPageKind::Text)->ExchangeObject(true);
    EXPECT_EQ(t->m_logFont.lf.lfHeight, PointsToFontHeight(200));
    // Faces: the installed families; a face chosen is stored, cut to 31 characters.
    auto* face = Control<QComboBox>("face");
    ASSERT_GT(face->count(), 0);
    const QString chosen = CLedObjPropertyText::InstalledFaces().last();
    face->setCurrentIndex(face->findText(chosen));
    EXPECT_EQ(t->m_logFont.lf.FaceName(), chosen.left(31));
}

TEST_F(AreaPage, SingleColourScreensOfferRedAndKeepAStoredColour)
{
    screen->m_nColorType = 0;
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    t->m_nColorIndex = 1;
    host->ShowObject(t);
    auto* color = Control<QComboBox>("color");
    EXPECT_EQ(Items(color), (QStringList{LoadStr(TextId::kColorRed), LoadStr(TextId::kColorGreen)}));
    EXPECT_EQ(color->currentData().toInt(), 1);
    EXPECT_EQ(t->m_nColorIndex, 1);
    color->setCurrentIndex(0);
    EXPECT_EQ(t->m_nColorIndex, 0);
    screen->m_nColorType = 1;
    host->ShowObject(t);
    EXPECT_EQ(color->count(), 3);
}

TEST_F(AreaPage, LineSpacingWrapsAtTheAreaHeight)
{
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    t->m_nLineSpacing = 15;
    host->ShowObject(t);
    auto* spin = Control<QSpinBox>("lineSpacing");
    spin->stepBy(1);
    EXPECT_EQ(t->m_nLineSpacing, -1);
    spin->stepBy(-1);
    EXPECT_EQ(t->m_nLineSpacing, -1);
    spin->stepBy(1);
    spin->stepBy(1);
    EXPECT_EQ(t->m_nLineSpacing, 1);
}

TEST_F(AreaPage, EditsRepaintThePreviewAndRaiseOneNotification)
{
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    RecordingPreview preview;
    t->m_pPreviewWnd = &preview;
    std::vector<std::pair<CObjHolder*, ObjectChange>> changes;
    const void* sources = nullptr;
    SetObjectChangeHandler([&](CObjHolder* obj, ObjectChange change, const void* source) {
        changes.emplace_back(obj, change);
        sources = source;
    });
    host->ShowObject(t);
    EXPECT_TRUE(changes.empty()); // showing changes nothing
    Control<QPlainTextEdit>("text")->setPlainText("abc");
    EXPECT_EQ(preview.calls, QStringList{"refresh"}); // rendered and repainted once
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, t);
    EXPECT_EQ(changes[0].second, ObjectChange::Values);
    EXPECT_EQ(sources, host->CurrentPage());
    // While previewing the window plays again instead.
    preview.calls.clear();
    CLedAreaPropertyGrid::SetPreviewing(true);
    Control<QCheckBox>("italic")->click();
    CLedAreaPropertyGrid::SetPreviewing(false);
    EXPECT_EQ(preview.calls, (QStringList{"stop", "start", "invalidate"}));
    // Without the application's pane the page that made a change does not load the object again
    // (a value changed behind its back shows only once something else changed the object).
    SetObjectChangeHandler(nullptr);
    t->m_nStayTime = 9;
    Control<QPlainTextEdit>("text")->setPlainText("abcd");
    EXPECT_EQ(t->m_strText, "abcd");
    EXPECT_NE(Control<QLineEdit>("stay")->text(), "9");
    NotifyObjectChanged(t, ObjectChange::Values);
    EXPECT_EQ(Control<QLineEdit>("stay")->text(), "9");
    // A drag on the surface: the area raises the notification itself.
    t->m_nX = 30;
    t->SyncPageGeometry();
    EXPECT_EQ(Control<QSpinBox>("x")->value(), 30);
    t->m_pPreviewWnd = nullptr;
}

TEST_F(AreaPage, DeletedObjectsAreForgottenAcrossALanguageSwitch)
{
    CLedTextObj* t = AddText("T", 0, 0, 64, 16);
    host->ShowObject(t);
    ASSERT_EQ(host->Page(LedPageKind::Text)->Object(), t);
    host->ShowObject(program); // the text page, hidden, still holds the area
    EXPECT_EQ(host->Page(LedPageKind::Text)->Object(), t);
    // The program goes with its areas.
    screen->m_programs.Delete(program);
    program = nullptr;
    EXPECT_EQ(host->ShownObject(), nullptr);
    EXPECT_EQ(host->Page(LedPageKind::Text)->Object(), nullptr);
    EXPECT_EQ(host->Page(LedPageKind::Program)->Object(), nullptr);
    ASSERT_TRUE(StringTable::LoadLanguageFile(QStringLiteral(KORV_LANGUAGE_DIR "/English.xml")));
    host->RecreatePages();
    EXPECT_EQ(host->CurrentPage(), nullptr);
    // A page made again shows the same object in the new language.
    CLedProgramObj* p = screen->AddNewProgram();
    host->ShowObject(p);
    host->RecreatePages();
    EXPECT_EQ(host->CurrentPage(), host->Page(LedPageKind::Program));
    EXPECT_EQ(Control<QLineEdit>("name")->text(), p->m_strName);
    EXPECT_EQ(Control<QCheckBox>("dateLimit")->text(), "Play dates");
    // Another kind shows its own page.
    CLedAreaObj* picture = MakeArea(AREA_PICTURE, "P", 1);
    p->m_areas.AddHead(picture);
    host->ShowObject(picture);
    EXPECT_EQ(host->CurrentPage(), host->Page(LedPageKind::Picture));
    EXPECT_EQ(host->ShownObject(), picture);
}

// An empty name is refused as other bad values are: nothing is written while the edit is empty,
// and an edit left empty shows the name again with the reason. The property grid's name item
// refuses it too.
TEST_F(AreaPage, AnEmptyNameIsRefused)
{
    CLedTextObj* t = AddText("Caption", 0, 0, 64, 16);
    host->ShowObject(t);
    auto* name = Control<QLineEdit>("name");
    ASSERT_NE(name, nullptr);
    name->setText("");
    EXPECT_EQ(t->m_strName, "Caption");
    name->setText("   ");
    EXPECT_EQ(t->m_strName, "Caption");
    EXPECT_TRUE(messages.isEmpty()); // not while typing
    emit name->editingFinished();
    EXPECT_EQ(name->text(), "Caption");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], LoadStr(TextId::kAreaNameEmpty));
    name->setText("New");
    emit name->editingFinished();
    EXPECT_EQ(t->m_strName, "New");
    EXPECT_EQ(messages.size(), 1);

    CPropertyGrid grid;
    t->FillPropertyGrid(&grid);
    CPropertyGridItem* item = grid.FindItem(CLedAreaPropertyGrid::kIdName);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->SetValue(QString()));
    EXPECT_FALSE(item->SetValue(" "));
    EXPECT_EQ(t->m_strName, "New");
    EXPECT_TRUE(item->SetValue("Grid"));
    EXPECT_EQ(t->m_strName, "Grid");
}
