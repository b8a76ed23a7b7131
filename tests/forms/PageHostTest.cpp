// The page host: the page of each object kind, and pages made again after a language switch
// when the shown object and its program were deleted meanwhile (run under the sanitizers).
#include "forms/DataExchange.h"
#include "forms/LedObjectPage.h"
#include "forms/LedPageHost.h"
#include "forms/LedWidgetText.h"
#include "model/AreaKindTable.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelClasses.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// A page of one kind: a caption by text id and the object's name, read from the object whenever
// the page is made or loaded (so a freed object would be read).
class StubPage : public CLedObjectPage
{
public:
    explicit StubPage(LedPageKind kind) : kind(kind) {}

    void ExchangeObject(bool save) override
    {
        if (!m_pObject)
            return;
        if (save) {
            UpdateData(true);
            m_pObject->m_strName = name;
        } else {
            name = m_pObject->m_strName;
            UpdateData(false);
        }
    }

    LedPageKind kind;
    QString name;
    QLabel* caption = nullptr;
    QLineEdit* edit = nullptr;
    int builds = 0;

protected:
    void BuildControls(QWidget* body) override
    {
        ++builds;
        caption = new QLabel(body);
        caption->setObjectName("caption");
        SetTextId(caption, TextId::kName);
        edit = new QLineEdit(body);
    }
    bool OnInitDialog() override
    {
        CLedPage::OnInitDialog();
        ExchangeObject(false);
        return true;
    }
    void DoDataExchange(CDataExchange& dx) override { dx.Text(edit, name); }
};

const LedPageKind kAllKinds[] = {LedPageKind::Screen,   LedPageKind::Program,   LedPageKind::Text,
                                 LedPageKind::Picture,  LedPageKind::Video,     LedPageKind::Clock,
                                 LedPageKind::Date,     LedPageKind::CountDown, LedPageKind::Temperature,
                                 LedPageKind::Humidity, LedPageKind::Noise,     LedPageKind::Dynamic};

struct HostFixture : ::testing::Test
{
    void SetUp() override
    {
        RegisterModelClasses();
        for (LedPageKind k : kAllKinds)
            host.RegisterPage(k, std::make_unique<StubPage>(k));
        host.CreatePages();
        host.resize(400, 200);
        host.show();
        program = screen->AddNewProgram();
        program->m_strName = "P";
        for (const AreaKind& k : AreaKindTable()) {
            CLedAreaObj* area = MakeArea(k.typeCode, QStringLiteral("A%1").arg(k.typeCode), 0);
            program->m_areas.AddTail(area);
        }
    }
    void TearDown() override { StringTable::ResetToBuiltin(); }

    StubPage* Page(LedPageKind k) const { return static_cast<StubPage*>(host.Page(k)); }
    int VisiblePages() const
    {
        int n = 0;
        for (LedPageKind k : kAllKinds)
            n += host.Page(k)->isVisibleTo(&host) ? 1 : 0;
        return n;
    }

    CLedPageHost host;
    std::unique_ptr<CLedScreenObj> screen = std::make_unique<CLedScreenObj>("S", 64, 32);
    CLedProgramObj* program = nullptr;
};

} // namespace

TEST_F(HostFixture, ShowsThePageOfEachObjectKindWithTheObjectsValues)
{
    EXPECT_EQ(VisiblePages(), 0); // nothing shown yet
    std::vector<std::pair<CObjHolder*, LedPageKind>> objects = {{screen.get(), LedPageKind::Screen},
                                                                {program, LedPageKind::Program}};
    for (CLedAreaObj* area : program->m_areas)
        objects.emplace_back(area, AreaKindOf(area)->page);
    std::set<LedPageKind> seen;
    for (const auto& [object, kind] : objects) {
        SCOPED_TRACE(int(kind));
        host.ShowObject(object);
        seen.insert(kind);
        EXPECT_EQ(host.ShownObject(), object);
        EXPECT_EQ(host.CurrentPage(), host.Page(kind));
        EXPECT_EQ(VisiblePages(), 1);
        EXPECT_EQ(Page(kind)->Object(), object);
        EXPECT_EQ(object->m_pPropertyPage, Page(kind));
        EXPECT_EQ(Page(kind)->edit->text(), object->m_strName);
    }
    EXPECT_EQ(seen.size(), std::size(kAllKinds)); // every kind has its own page

    // Null changes nothing.
    host.ShowObject(nullptr);
    EXPECT_EQ(host.ShownObject(), objects.back().first);
    EXPECT_EQ(VisiblePages(), 1);

    // An edit written back goes to the shown object only.
    StubPage* page = Page(LedPageKind::Program);
    host.ShowObject(program);
    page->edit->setText("Renamed");
    page->ExchangeObject(true);
    EXPECT_EQ(program->m_strName, "Renamed");
    EXPECT_EQ(screen->m_strName, "S");
}

TEST_F(HostFixture, APageIsMadeWhenItFirstShowsAndOnlyOnce)
{
    for (LedPageKind k : kAllKinds)
        EXPECT_EQ(Page(k)->builds, 0); // placed, not made
    StringTable::InstallTexts({{TextId::kName, "Name"}});
    host.ShowObject(program);
    host.ShowObject(screen.get());
    host.ShowObject(program);
    EXPECT_EQ(Page(LedPageKind::Program)->builds, 1);
    EXPECT_EQ(Page(LedPageKind::Screen)->builds, 1);
    EXPECT_EQ(Page(LedPageKind::Program)->caption->text(), "Name"); // in the language of its first show
    EXPECT_EQ(Page(LedPageKind::Program)->edit->text(), program->m_strName);
    EXPECT_EQ(Page(LedPageKind::Clock)->builds, 0);
}

TEST_F(HostFixture, AnObjectPointsToItsPageOnlyWhileThePageHoldsIt)
{
    CLedAreaObj* first = program->m_areas.GetAt(0);
    // Two areas of one kind share the page: the one shown before lets go.
    CLedAreaObj* second = MakeArea(first->m_nTypeCode, "again", 0);
    program->m_areas.AddTail(second);
    host.ShowObject(first);
    host.ShowObject(second);
    EXPECT_EQ(first->m_pPropertyPage, nullptr);
    EXPECT_EQ(second->m_pPropertyPage, host.Page(AreaKindOf(second)->page));
    {
        CLedPageHost other;
        other.RegisterPage(LedPageKind::Screen, std::make_unique<StubPage>(LedPageKind::Screen));
        other.CreatePages();
        other.ShowObject(screen.get());
        EXPECT_NE(screen->m_pPropertyPage, nullptr);
    }
    EXPECT_EQ(screen->m_pPropertyPage, nullptr); // the page went: the screen no longer points to it
}

TEST_F(HostFixture, RecreatedPagesAfterALanguageSwitchTouchNoDeletedObject)
{
    CLedAreaObj* area = program->m_areas.GetAt(2);
    const LedPageKind areaKind = AreaKindOf(area)->page;
    host.ShowObject(screen.get());
    host.ShowObject(program);
    host.ShowObject(area); // the screen and program pages still hold their objects, hidden
    EXPECT_EQ(Page(areaKind)->caption->text(), LoadStr(TextId::kName));

    // The program goes, and its areas with it.
    delete screen->m_programs.Detach(program);
    EXPECT_EQ(host.ShownObject(), nullptr);
    EXPECT_EQ(Page(areaKind)->Object(), nullptr);
    EXPECT_EQ(Page(LedPageKind::Program)->Object(), nullptr);
    EXPECT_EQ(Page(LedPageKind::Screen)->Object(), screen.get());
    EXPECT_EQ(VisiblePages(), 0);

    StringTable::InstallTexts({{TextId::kName, "Name"}});
    host.RecreatePages(); // each page reads its object while it is made: none is freed
    const std::set<LedPageKind> shown = {LedPageKind::Screen, LedPageKind::Program, areaKind};
    for (LedPageKind k : kAllKinds) {
        SCOPED_TRACE(int(k));
        // Only the pages that were ever shown have controls, and only they are made again.
        EXPECT_EQ(Page(k)->builds, shown.count(k) ? 2 : 0);
        if (shown.count(k))
            EXPECT_EQ(Page(k)->caption->text(), "Name");
    }
    EXPECT_EQ(Page(LedPageKind::Screen)->edit->text(), "S");
    EXPECT_EQ(VisiblePages(), 0);

    // A shown object survives the switch: the same page shows it in the new language.
    host.ShowObject(screen.get());
    StringTable::InstallTexts({{TextId::kName, "Nom"}});
    host.RecreatePages();
    EXPECT_EQ(host.CurrentPage(), host.Page(LedPageKind::Screen));
    EXPECT_EQ(Page(LedPageKind::Screen)->caption->text(), "Nom");
    EXPECT_EQ(Page(LedPageKind::Screen)->edit->text(), "S");
}

TEST(PageHost, AShownObjectWithoutAPageIsRememberedAndForgottenWhenItGoes)
{
    RegisterModelClasses();
    CLedPageHost host;
    host.RegisterPage(LedPageKind::Screen, std::make_unique<StubPage>(LedPageKind::Screen));
    host.CreatePages();
    auto screen = std::make_unique<CLedScreenObj>("S", 64, 32);
    CLedProgramObj* program = screen->AddNewProgram();
    host.ShowObject(screen.get());
    host.ShowObject(program); // no program page here
    EXPECT_EQ(host.ShownObject(), program);
    EXPECT_EQ(host.CurrentPage(), nullptr);
    delete screen->m_programs.Detach(program);
    EXPECT_EQ(host.ShownObject(), nullptr);
    host.RecreatePages();
    EXPECT_EQ(host.CurrentPage(), nullptr);
}
