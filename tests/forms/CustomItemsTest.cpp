// The custom grid items in the grid widget: the spin's range and step, the slider's room and
// its stored value, the time item's formats, and that an editor the user did not change writes
// nothing.
#include "forms/CustomItemPicture.h"
#include "forms/CustomItemSlider.h"
#include "forms/CustomItemSpin.h"
#include "forms/CustomItemTime.h"
#include "forms/PropertyGridWidget.h"
#include "forms/XTComboBoxColor.h"
#include "model/PropertyGrid.h"
#include "platform/TextIds.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A grid with one item; the delegate is driven the way the view drives it.
struct OneItemGrid
{
    CPropertyGridWidget grid;
    CPropertyGridItem* item = nullptr;

    explicit OneItemGrid(std::shared_ptr<CPropertyGridItem> added)
    {
        item = grid.Grid()->AddCategory("C")->AddChildItem(std::move(added));
        grid.Rebuild();
    }
    QModelIndex Index() const { return grid.model()->index(0, 1, grid.model()->index(0, 0)); }
    QStyleOptionViewItem Option(int width) const
    {
        QStyleOptionViewItem o;
        o.rect = QRect(0, 0, width, 22);
        o.fontMetrics = grid.fontMetrics();
        return o;
    }
    // Opens the item's editor in a value column `width` wide (null: none).
    QWidget* Open(int width = 200)
    {
        QWidget* editor = grid.itemDelegate()->createEditor(grid.viewport(), Option(width), Index());
        if (editor)
            grid.itemDelegate()->setEditorData(editor, Index());
        return editor;
    }
    void Close(QWidget* editor)
    {
        grid.itemDelegate()->setModelData(editor, grid.model(), Index());
        delete editor;
    }
};

} // namespace

TEST(CustomItems, SpinStepsWithinItsRangeAndTakesOverTypedText)
{
    const struct
    {
        int start;
        int step;
        bool useStep;
        const char* typed; // empty: nothing typed
        Qt::Key key;       // 0: no arrow, the editor just closes
        int expected;
    } cases[] = {
        {100, 1, true, "", Qt::Key_Up, 100},    // at the top the up arrow leaves 100
        {100, 1, true, "150", Qt::Key_Up, 100}, // 150 taken over, then held at 100
        {50, 1, true, "150", Qt::Key(0), 100},  // typed past the range and closed: held too
        {1, 1, true, "", Qt::Key_Down, 1},      // at the bottom
        {50, 1, true, "", Qt::Key_Down, 49},    {10, 5, true, "", Qt::Key_Up, 15}, // the item's step
        {10, 5, true, "", Qt::Key_PageUp, 15},  // any step up is one item step
        {10, 5, false, "", Qt::Key_PageUp, 20}, // without the step flag the spin's own delta
        {50, 1, true, "42", Qt::Key(0), 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.typed + " " + std::to_string(int(c.key)));
        int bound = c.start;
        OneItemGrid g(
            std::make_shared<CCustomItemSpin>(TextId::kName, c.start, &bound, 1, 100, c.step, c.useStep));
        auto* spin = qobject_cast<QSpinBox*>(g.Open());
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), c.start);
        if (*c.typed) {
            spin->selectAll();
            QTest::keyClicks(spin, c.typed);
        }
        if (c.key)
            QTest::keyClick(spin, c.key);
        g.Close(spin);
        EXPECT_EQ(bound, c.expected);
        EXPECT_EQ(g.item->GetValue(), QString::number(c.expected));
    }
}

TEST(CustomItems, SliderNeedsRoomAndNeverStoresTheValueItOnlyShows)
{
    int bound = 20; // past the slider's 0-15
    OneItemGrid g(std::make_shared<CCustomItemSlider>(TextId::kName, 20, &bound));
    const int room = g.grid.fontMetrics().horizontalAdvance("XXX") + 2;
    EXPECT_EQ(g.Open(room), nullptr); // no width left for a slider
    EXPECT_EQ(g.Open(room - 10), nullptr);

    auto* slider = qobject_cast<QSlider*>(g.Open(room + 40));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 15);
    EXPECT_EQ(slider->value(), 15); // shown at the end
    g.Close(slider);
    EXPECT_EQ(bound, 20); // opening and closing stored nothing
    EXPECT_EQ(g.grid.RowOf(g.item)->text(1), "20");

    slider = qobject_cast<QSlider*>(g.Open(room + 40));
    ASSERT_NE(slider, nullptr);
    int reported = 0;
    QObject::connect(&g.grid, &CPropertyGridWidget::propertyValueChanged, [&] { ++reported; });
    slider->setValue(3); // the user moves it: written when the editor closes
    EXPECT_EQ(bound, 20);
    EXPECT_EQ(reported, 0);
    g.Close(slider);
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(reported, 1);
}

namespace {

QStringList g_warnings;

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

} // namespace

// The slider in a real grid whose change handler rebuilds the grid, as the brightness dialog's
// does: arrow keys and a drag move it with the editor open, the value is written once when the
// editor closes, and the view never hears of an editor it does not own. A handler that hides a
// row (new rows) while the value commits gets them after the commit, still without a warning.
TEST(CustomItems, SliderStaysOpenWhileMovedAndWritesOnceWhenItCloses)
{
    for (const bool hideRow : {false, true}) {
        SCOPED_TRACE(hideRow ? "the handler hides a row" : "the handler rebuilds the same rows");
        int level = 0, other = 1;
        CPropertyGridWidget grid;
        CPropertyGridItem* category = grid.Grid()->AddCategory("C");
        CPropertyGridItem* item =
            category->AddChildItem(std::make_shared<CCustomItemSlider>(TextId::kName, 0, &level));
        CPropertyGridItem* sibling = category->AddChild(CPropertyGridItem::kindNumber, 2, "other");
        sibling->BindInt(&other);
        int reported = 0;
        QObject::connect(&grid, &CPropertyGridWidget::propertyValueChanged, [&] {
            ++reported;
            if (hideRow)
                sibling->SetHidden(!sibling->IsHidden());
            grid.Rebuild();
        });
        grid.resize(400, 300);
        grid.Rebuild();
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);

        grid.editItem(grid.RowOf(item), 1);
        auto* slider = grid.viewport()->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QCoreApplication::processEvents();
        ASSERT_EQ(grid.viewport()->findChild<QSlider*>(), slider); // still open
        EXPECT_EQ(slider->value(), 2);
        EXPECT_EQ(level, 0);
        // A drag from the handle (at 0, the left end of the slider) to the right end.
        const int reserve = grid.fontMetrics().horizontalAdvance("XXX") + 2;
        QTest::keyClick(slider, Qt::Key_Home);
        const QPoint start(reserve + 4, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, start);
        for (int x = start.x(); x <= slider->width() + 20; x += 10)
            QTest::mouseMove(slider, QPoint(x, start.y()));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 20, start.y()));
        QCoreApplication::processEvents();
        ASSERT_EQ(grid.viewport()->findChild<QSlider*>(), slider);
        EXPECT_EQ(slider->value(), CPropertyGridItem::kSliderMax);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(reported, 0);

        QTest::keyClick(slider, Qt::Key_Left);
        QTest::keyClick(slider, Qt::Key_Return); // finishes the edit
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(level, CPropertyGridItem::kSliderMax - 1);
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(grid.viewport()->findChild<QSlider*>(), nullptr);
        ASSERT_NE(grid.RowOf(item), nullptr);
        EXPECT_EQ(grid.RowOf(item)->text(1), QString::number(CPropertyGridItem::kSliderMax - 1));
        EXPECT_EQ(grid.RowOf(sibling) == nullptr, hideRow);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }
}

TEST(CustomItems, TimeItemFormatsAndAnUntouchedPickerKeepsAnInvalidTime)
{
    const COleDateTime when(2024, 3, 5, 13, 14, 15);
    COleDateTime locale = when, hm = when, invalid(0.0, COleDateTime::invalid);
    {
        OneItemGrid g(
            std::make_shared<CCustomItemTime>(TextId::kName, &locale, &locale, QString(), QString()));
        EXPECT_EQ(g.item->GetValue(), QLocale().toString(when.ToQDateTime(), QLocale::ShortFormat));
        auto* picker = qobject_cast<QDateTimeEdit*>(g.Open());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->displayFormat(), "yyyy-M-d HH:mm:ss");
        delete picker;
    }
    {
        OneItemGrid g(std::make_shared<CCustomItemTime>(TextId::kName, &hm, &hm, "%H:%M", "HH:mm"));
        EXPECT_EQ(g.item->GetValue(), "13:14");
        EXPECT_EQ(g.grid.RowOf(g.item)->text(1), "13:14");
        auto* picker = qobject_cast<QDateTimeEdit*>(g.Open());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->displayFormat(), "HH:mm");
        picker->setTime(QTime(8, 30));
        g.Close(picker);
        EXPECT_EQ(hm.GetHour(), 8);
        EXPECT_EQ(hm.GetMinute(), 30);
    }
    {
        OneItemGrid g(std::make_shared<CCustomItemTime>(TextId::kName, &invalid, &invalid, "%H:%M", "HH:mm"));
        EXPECT_EQ(g.item->GetValue(), "");
        QWidget* picker = g.Open();
        g.Close(picker); // untouched: still invalid
        EXPECT_EQ(invalid.m_status, COleDateTime::invalid);
    }
}

TEST(CustomItems, PictureItemAndColourComboShowTheirImages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QImage image(32, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    auto picture = std::make_shared<CCustomItemPicture>(TextId::kName);
    OneItemGrid g(picture);
    EXPECT_TRUE(g.grid.RowOf(g.item)->icon(1).isNull());
    picture->SetPictureFile(path);
    g.grid.Rebuild();
    EXPECT_EQ(picture->Picture().size(), QSize(32, 8));
    EXPECT_FALSE(g.grid.RowOf(g.item)->icon(1).isNull());
    EXPECT_EQ(g.Open(), nullptr); // chosen by the window, never typed

    CXTComboBoxColor combo;
    QPixmap tile(64, 16);
    tile.fill(Qt::green);
    combo.SetImageList({tile});
    EXPECT_EQ(combo.InsertItem(0, "1", 0, 4062), 0);
    EXPECT_EQ(combo.InsertItem(-1, "2", 5, 4063), 1); // no such image: no picture
    EXPECT_FALSE(combo.itemIcon(0).isNull());
    EXPECT_TRUE(combo.itemIcon(1).isNull());
    EXPECT_EQ(combo.itemData(1).toInt(), 4063);
    EXPECT_EQ(combo.iconSize(), QSize(64, 16));
}
