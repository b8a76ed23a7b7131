/*
 * Builds the property grid that edits a table's title and colours, and carries the values between
 * the table and the dialog's copy of them. The constructor takes the copy with From, and Fill
 * binds the value rows to fields of m_block by pointer, so OnOK needs no step that collects the
 * rows' values: it hands the copy to ApplyTo and ends the dialog. Because the rows point into
 * m_block, the block must outlive the grid widget and must not be moved while the rows exist.
 */
#include "tableeditor/LedScreenGridPropertyDlg.h"

#include "forms/CustomItemSpin.h"
#include "forms/LedWidgetText.h"
#include "forms/PropertyGridWidget.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "tables/GridCtrl.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The id of a value row is also the text id of its caption, so one constant labels the row and
// lets OnValueChanged recognise it. Two rows sharing a text id could not be told apart there.
constexpr int kItemTitle = TextId::kTableTitleText;
constexpr int kItemFont = TextId::kTextFont;
constexpr int kItemTitleColour = TextId::kTableTitleColour;
constexpr int kItemStartPage = TextId::kTableTitleStartPage;
constexpr int kItemEndPage = TextId::kTableTitleEndPage;
constexpr int kItemGridColour = TextId::kTableGridColour;
constexpr int kItemBackColour = TextId::kTableBackColour;

// Colour choices red, green and yellow (red alone on a single-colour screen).
CPropertyGridItem* AddColour(const CLedAreaObj* area, CPropertyGridItem* parent, int id, int* member)
{
    // With an area at hand its own helper builds the row; the code below serves a dialog opened
    // without one and offers all three colours.
    if (area)
        return CLedAreaPropertyGrid::AddColor(*area, parent, id, member, 3);
    CPropertyGridItem* item = parent->AddChild(CPropertyGridItem::kindChoice, id, LoadStr(id));
    // The value of an option is its position in this array: 0 red, 1 green, 2 yellow. Reordering
    // the captions would change what the colour numbers already held by tables mean.
    const int captions[] = {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow};
    for (int v = 0; v < 3; ++v)
        item->AddOption(LoadStr(captions[v]), v);
    item->BindInt(member);
    // The image index equals the colour value. It is set here for the first display, and
    // OnValueChanged sets it again after a change.
    item->SetImageIndex(*member);
    return item;
}

// The room the captions of the value rows take in the first column, with their indentation
// (the category rows span both columns).
int CaptionsWidth(const QTreeWidget& tree)
{
    int widest = 0;
    // The iterator takes only a non-const tree, hence the cast; the loop just reads the rows.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        const QTreeWidgetItem* row = *it;
        if (row->isFirstColumnSpanned())
            continue;
        // Depth counts the row itself plus its ancestors. A row below two categories has depth 3,
        // so with an indentation of 20 and a caption 100 pixels wide it needs 3 * 20 + 100 + 12 =
        // 172 pixels.
        int depth = 1; // the root decoration
        for (const QTreeWidgetItem* p = row->parent(); p; p = p->parent())
            ++depth;
        const QFontMetrics metrics(row->font(0));
        widest = std::max(widest, depth * tree.indentation() + metrics.horizontalAdvance(row->text(0)) + 12);
    }
    return widest;
}

} // namespace

// Copies the members by value, so edits stay in the block until ApplyTo. Both functions must list
// the same fields: one left out here would make OK overwrite the table's value with the struct's
// default.
CLedScreenGridPropertyDlg::TitleBlock CLedScreenGridPropertyDlg::TitleBlock::From(const CGridCtrl& grid)
{
    TitleBlock b;
    b.font.lf = grid.m_lfTitle;
    b.showTitle = grid.m_bShowTitle;
    b.titleColor = grid.m_nTitleColor;
    b.gridColor = grid.m_nGridColor;
    b.backColor = grid.m_nBackColor;
    b.title = grid.m_strTitle;
    b.titleStartPage = grid.m_nTitleStartPage;
    b.titleEndPage = grid.m_nTitleEndPage;
    return b;
}

// Writes all fields back, changed or not. The table is not told to redraw or save; that is left to
// the caller.
void CLedScreenGridPropertyDlg::TitleBlock::ApplyTo(CGridCtrl& grid) const
{
    grid.m_lfTitle = font.lf;
    grid.m_bShowTitle = showTitle;
    grid.m_nTitleColor = titleColor;
    grid.m_nGridColor = gridColor;
    grid.m_nBackColor = backColor;
    grid.m_strTitle = title;
    grid.m_nTitleStartPage = titleStartPage;
    grid.m_nTitleEndPage = titleEndPage;
}

// The copy is made in the initialiser list, so Fill, called last, binds rows to fields that
// already hold the table's values. The table is kept by reference and has to outlive the dialog.
CLedScreenGridPropertyDlg::CLedScreenGridPropertyDlg(QWidget* parent, CGridCtrl& grid,
                                                     const CLedAreaObj* area)
    : CLedDialog(parent), m_table(grid), m_pAreaObj(area), m_pGrid(new CPropertyGridWidget(this)),
      m_block(TitleBlock::From(grid))
{
    setObjectName(QStringLiteral("tableProperties"));
    // Command texts join a tool-tip and a caption with a line break; section 0 is the part before
    // the break, or the whole text when there is none.
    setWindowTitle(LoadStr(TextId::kCmdTableProperties).section(u'\n', 0, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pGrid, &CPropertyGridWidget::propertyValueChanged, this,
            &CLedScreenGridPropertyDlg::OnValueChanged);
    resize(466, 292); // 233 x 146 dialog units
    Fill();
}

// Members are destroyed before the QObject base deletes its children, so without the explicit
// delete the rows would for a moment point into a block that is gone.
CLedScreenGridPropertyDlg::~CLedScreenGridPropertyDlg()
{
    // The grid's items are bound to the block: they go first.
    delete m_pGrid;
}

void CLedScreenGridPropertyDlg::Fill()
{
    CPropertyGrid* grid = m_pGrid->Grid();
    grid->ResetContent();
    CPropertyGridItem* table = grid->AddCategory(LoadStr(TextId::kTableProperties), TextId::kTableProperties);
    CPropertyGridItem* title = table->AddChild(CPropertyGridItem::kindCategory, TextId::kTableTitleCategory,
                                               LoadStr(TextId::kTableTitleCategory));
    CPropertyGridItem* text = title->AddChild(CPropertyGridItem::kindText, kItemTitle, LoadStr(kItemTitle));
    text->BindString(&m_block.title);
    CPropertyGridItem* font = title->AddChild(CPropertyGridItem::kindFont, kItemFont, LoadStr(kItemFont));
    font->BindFont(&m_block.font);
    AddColour(m_pAreaObj, title, kItemTitleColour, &m_block.titleColor);
    title->AddChildItem(std::make_shared<CCustomItemSpin>(kItemStartPage, m_block.titleStartPage,
                                                          &m_block.titleStartPage, 1, 100, 1, true));
    title->AddChildItem(std::make_shared<CCustomItemSpin>(kItemEndPage, m_block.titleEndPage,
                                                          &m_block.titleEndPage, 1, 100, 1, true));
    CPropertyGridItem* lines = table->AddChild(CPropertyGridItem::kindCategory, TextId::kTableGridCategory,
                                               LoadStr(TextId::kTableGridCategory));
    AddColour(m_pAreaObj, lines, kItemGridColour, &m_block.gridColor);
    // The background has black as a fourth choice, so AddColour does not fit; this row offers the
    // same four with or without an area.
    CPropertyGridItem* back = CLedAreaPropertyGrid::AddChoices(
        lines, CPropertyGridItem::kindChoice, kItemBackColour, &m_block.backColor,
        {TextId::kColorRed, TextId::kColorGreen, TextId::kColorYellow, TextId::kColorBlack});
    back->SetImageIndex(m_block.backColor);
    for (CPropertyGridItem* category : {table, title, lines})
        category->Expand(true);
    // The items are added to the model behind the widget, so the rebuild comes after the last of
    // them is in place and expanded.
    m_pGrid->Rebuild();
}

bool CLedScreenGridPropertyDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    // CaptionsWidth measures the rows of the tree, so they must be rebuilt and expanded before the
    // column is sized. At the constructor's width of 466 the lower bound is 466 / 3 = 155 pixels.
    m_pGrid->Rebuild();
    m_pGrid->expandAll();
    // The captions' column as wide as the captions need, at least a third of the dialog's (the
    // grid is not laid out yet: its own width is not the one it shows with).
    m_pGrid->header()->resizeSection(0, std::max(CaptionsWidth(*m_pGrid), width() / 3));
    return true;
}

// Keeps the image of a colour row in step with its value; the title, font and page rows need
// nothing here.
void CLedScreenGridPropertyDlg::OnValueChanged(CPropertyGridItem* item)
{
    if (!item)
        return;
    switch (item->GetID()) {
    case kItemTitleColour:
    case kItemGridColour:
    case kItemBackColour: item->SetImageIndex(item->GetIntValue()); break;
    default: break;
    }
}

void CLedScreenGridPropertyDlg::OnOK()
{
    // The table is updated before the dialog ends, so a caller that sees Accepted finds the new
    // values in place.
    m_block.ApplyTo(m_table);
    EndDialog(QDialog::Accepted);
}
