/*
 * Checks how CGridCtrl loads and saves grid files, mostly by comparing exact bytes. Most tests
 * copy one hand-made 842-byte fixture, patch it at known offsets, write it to a temporary folder
 * and load it back, while others build the expected bytes with GridBytes. LoadGridFile and
 * SaveGridFile are expected to return 1 on success and 0 on refusal. Refused loads are tried on a
 * grid that already has contents, which must survive, and a failed save must leave the earlier
 * file as it was.
 */
#include "GridBytes.h"
#include "platform/GdiDraw.h"
#include "tables/GridCtrl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Returns an empty array when the file can't be opened, so a missing file looks the same as an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a path can be reused in a loop without bytes left over from a longer
// earlier file. The QFile closes on return, before the caller loads the path.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A grid with recognisable contents, to see that a refused load leaves it alone.
void FillKeeper(CGridCtrl& grid)
{
    // The first column inserted into an empty grid also brings row 0, which holds the column
    // headings. Two columns and one inserted row therefore give the 2 x 2 grid that ExpectKeeper
    // looks for, with "keep" at (0, 0).
    grid.InsertColumn(QStringLiteral("keep"), 0x15, -1);
    grid.InsertColumn(QStringLiteral("me"), 0x15, -1);
    grid.InsertRow(QStringLiteral("r1"), -1);
    grid.SetItemText(1, 1, QStringLiteral("x"));
    grid.m_strTitle = QStringLiteral("old");
}

// The sizes are asserted first so that the cell reads are skipped when the grid has the wrong
// shape. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectKeeper(const CGridCtrl& grid)
{
    ASSERT_EQ(grid.GetRowCount(), 2);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetItemText(0, 0), QStringLiteral("keep"));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.m_strTitle, QStringLiteral("old"));
}

// Each test gets its own object, hence a fresh folder that is removed with it. The fixture bytes
// are const, so tests that patch them work on a copy.
class GridFileTest : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
    const QByteArray m_fixture = ReadHexFixture(FixturePath("merged_2x3.grid.hex"));
};

} // namespace

TEST_F(GridFileTest, HandMadeFixtureLoadsEveryField)
{
    // The header is the magic string (4 + 6 * 2 = 16 bytes), a 92-byte font, four ints (16), the
    // title "Tab" (4 + 3 * 2 = 10), the column count and the row count: 16 + 92 + 16 + 10 + 8 =
    // 142. Offsets such as 124 for the title, used in later tests, follow from this, so a changed
    // fixture means changing them too.
    ASSERT_EQ(m_fixture.size(), 842); // 142 header, 344 + 336 rows, 20 merges
    const QString path = Path("t.grid");
    ASSERT_TRUE(WriteAll(path, m_fixture));
    CGridCtrl grid;
    QString error;
    ASSERT_EQ(grid.LoadGridFile(path, &error), 1) << error.toStdString();

    EXPECT_EQ(grid.m_lfTitle.lfHeight, -16);
    EXPECT_EQ(grid.m_lfTitle.FaceName(), QString::fromUtf16(u"宋体"));
    EXPECT_EQ(grid.m_bShowTitle, 1);
    EXPECT_EQ(grid.m_nTitleColor, 1);
    EXPECT_EQ(grid.m_nGridColor, 0);
    EXPECT_EQ(grid.m_nBackColor, 3);
    EXPECT_EQ(grid.m_strTitle, QStringLiteral("Tab"));

    ASSERT_EQ(grid.GetRowCount(), 2);
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(grid.GetRowHeight(0), 20);
    EXPECT_EQ(grid.GetRowHeight(1), 24);
    EXPECT_EQ(grid.GetColumnWidth(0), 30);
    EXPECT_EQ(grid.GetColumnWidth(1), 40);
    EXPECT_EQ(grid.GetColumnWidth(2), 50);
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("A"));
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("M&N"));

    // Cell (1, 1) owns the merged block and reports its full range, while (1, 2) is only covered
    // by it. Cell (0, 1) checks that a stored default colour stays CLR_DEFAULT instead of becoming
    // a real colour.
    const CGridCellBase* cell = grid.GetCell(1, 1);
    EXPECT_EQ(cell->GetTextClr(), RGB(255, 0, 0));
    EXPECT_EQ(cell->GetBackClr(), RGB(255, 255, 0));
    EXPECT_EQ(cell->GetFormat(), 0x11u);
    EXPECT_EQ(cell->GetFont()->lfWeight, 700);
    EXPECT_TRUE(cell->IsMerged());
    EXPECT_EQ(cell->GetMergeRange(), CCellRange(1, 1, 1, 2));
    EXPECT_TRUE(grid.GetCell(1, 2)->IsCoveredByMerge());
    EXPECT_EQ(grid.GetCell(0, 1)->GetTextClr(), CLR_DEFAULT);
}

TEST_F(GridFileTest, SaveAfterLoadGivesTheFixtureBytes)
{
    const QString in = Path("in.grid"), out = Path("out.grid"), again = Path("again.grid");
    ASSERT_TRUE(WriteAll(in, m_fixture));
    CGridCtrl grid;
    ASSERT_EQ(grid.LoadGridFile(in), 1);
    ASSERT_EQ(grid.SaveGridFile(out), 1);
    // Comparing spaced hex instead of raw bytes makes a failure show which bytes differ.
    EXPECT_EQ(ReadAll(out).toHex(' '), m_fixture.toHex(' '));

    // A second grid loads the file just written, which shows that the writer's own output can be
    // read and is stable over another round.
    CGridCtrl second;
    ASSERT_EQ(second.LoadGridFile(out), 1);
    ASSERT_EQ(second.SaveGridFile(again), 1);
    EXPECT_EQ(ReadAll(again), m_fixture);
}

TEST_F(GridFileTest, WriterMatchesTheLayoutWithLongTitleAndMerge)
{
    LOGFONTW lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    lf.lfQuality = 3;
    lf.SetFaceName(QStringLiteral("F"));

    CGridCtrl grid;
    // The three inserted columns bring the heading row with them, and the two rows below make the
    // grid 3 x 3. The heights, widths and colour set next differ by position, so values written in
    // the wrong order show up in the comparison.
    grid.InsertColumn(QString(), 0x15, -1);
    grid.InsertColumn(QStringLiteral("c1"), 0x15, -1);
    grid.InsertColumn(QStringLiteral("c2"), 0x15, -1);
    grid.InsertRow(QStringLiteral("r1"), -1);
    grid.InsertRow(QStringLiteral("r2"), -1);
    for (int r = 0; r < 3; ++r) {
        grid.SetRowHeight(r, 10 + r);
        for (int c = 0; c < 3; ++c) {
            grid.GetCell(r, c)->SetFont(&lf);
            // DT_CENTER is 1, yet the expected bytes below hold 0x11: the word-break flag 0x10 is
            // added by the grid.
            grid.GetCell(r, c)->SetFormat(DT_CENTER);
        }
    }
    for (int c = 0; c < 3; ++c)
        grid.SetColumnWidth(c, 20 + c);
    // This cell ends up covered by the merge made on the next line. Its own colour must still
    // reach the file, as the expected bytes for row 2, column 2 show.
    grid.GetCell(2, 2)->SetBackClr(RGB(0, 255, 0));
    grid.MergeCells(1, 1, 2, 2);
    grid.m_lfTitle = lf;
    grid.m_bShowTitle = 1;
    grid.m_nTitleColor = 2;
    grid.m_nGridColor = 1;
    grid.m_nBackColor = 0;
    // 300 characters don't fit in the one-byte length, which forces the longer form of the string
    // header.
    grid.m_strTitle = QString(300, QChar(u'表'));

    GridBytes b;
    b.Str(QStringLiteral("QVGRID")).Font(-12, 400, 0, 3, QStringLiteral("F"));
    b.Int(1).Int(2).Int(1).Int(0).Str(grid.m_strTitle).Int(3).Int(3);
    const QString texts[3][3] = {{"", "c1", "c2"}, {"r1", "", ""}, {"r2", "", ""}};
    for (int r = 0; r < 3; ++r) {
        // A row starts with its height, followed by its cells. A cell is its text, its font, the
        // text colour, the back colour and the format; in row 0 the column width comes between
        // text and font, so widths are stored once per column.
        b.Int(10 + r);
        for (int c = 0; c < 3; ++c) {
            b.Str(texts[r][c]);
            if (r == 0)
                b.Int(20 + c);
            b.Font(-12, 400, 0, 3, QStringLiteral("F")).Int(int32_t(CLR_DEFAULT));
            b.Int(r == 2 && c == 2 ? 0x00FF00 : int32_t(CLR_DEFAULT)).Int(0x11);
        }
    }
    // One merge record: the count, then the top-left corner (1, 1) and the bottom-right corner (2,
    // 2).
    b.Int(1).Int(1).Int(1).Int(2).Int(2);

    const QString path = Path("w.grid");
    ASSERT_EQ(grid.SaveGridFile(path), 1);
    const QByteArray written = ReadAll(path);
    EXPECT_EQ(written.toHex(' '), b.Bytes().toHex(' '));
    // The 300-character title takes the 0xFF escape and a 16-bit length.
    EXPECT_EQ(written.mid(124, 6).toHex(' '), QByteArray("ff fe ff ff 2c 01"));
}

TEST_F(GridFileTest, EmptyGridSavesZeroCountsAndLoadsAsOneFixedCell)
{
    CGridCtrl empty;
    const QString path = Path("e.grid");
    ASSERT_EQ(empty.SaveGridFile(path), 1);
    const QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 12);
    // The last 12 bytes are the column, row and merge counts, all zero. Loading doesn't mirror
    // that: the grid still gets its fixed row and fixed column, so it comes back as 1 x 1.
    EXPECT_EQ(bytes.right(12).toHex(' '), QByteArray("00 00 00 00 00 00 00 00 00 00 00 00"));
    CGridCtrl grid;
    ASSERT_EQ(grid.LoadGridFile(path), 1);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
}

TEST_F(GridFileTest, StoredFormatWithoutWordBreakComesBackWithIt)
{
    QByteArray bytes = m_fixture;
    // The format of cell (0,1): last int of that cell record.
    const int at = bytes.indexOf(QByteArray::fromHex("fffeff014100")) + 6 + 4 + 92 + 8;
    // The offset skips the text "A" (6 bytes), the column width (4), the font (92) and two colours
    // (8). This check stops the test if the fixture moves and the offset no longer points at the
    // format.
    ASSERT_EQ(bytes.mid(at, 4).toHex(), QByteArray("15000000"));
    // 0x15 without the word-break bit 0x10 is 0x05. The load is expected to put the bit back.
    bytes[at] = char(0x05);
    const QString path = Path("f.grid");
    ASSERT_TRUE(WriteAll(path, bytes));
    CGridCtrl grid;
    ASSERT_EQ(grid.LoadGridFile(path), 1);
    EXPECT_EQ(grid.GetCell(0, 1)->GetFormat(), 0x15u);
}

TEST_F(GridFileTest, EightBitTitleIsReadInCodePage936)
{
    QByteArray bytes = m_fixture;
    // Replace the title "Tab" by an untagged 4-byte string: "表格" in code page 936.
    const QByteArray tagged = QByteArray::fromHex("fffeff03540061006200");
    const int at = bytes.indexOf(tagged);
    ASSERT_EQ(at, 124);
    // Without the ff fe ff tag, the first byte is a plain length, here 4 bytes for two double-byte
    // characters. The title shrinks from 10 bytes to 5, which is harmless because the loader reads
    // the fields one after another.
    bytes.replace(at, tagged.size(), QByteArray::fromHex("04b1edb8f1"));
    const QString path = Path("gbk.grid");
    ASSERT_TRUE(WriteAll(path, bytes));
    CGridCtrl grid;
    ASSERT_EQ(grid.LoadGridFile(path), 1);
    EXPECT_EQ(grid.m_strTitle, QString::fromUtf16(u"表格"));
}

TEST_F(GridFileTest, ForeignMagicIsRefusedSilentlyAndGridKept)
{
    QByteArray bytes = m_fixture;
    // Skips the 4-byte string header and five 2-byte characters, landing on the low byte of the
    // sixth, at offset 14.
    bytes[4 + 2 * 5] = 'X'; // "QVGRIX"
    const QString path = Path("m.grid");
    ASSERT_TRUE(WriteAll(path, bytes));
    CGridCtrl grid;
    FillKeeper(grid);
    // Starts non-empty to prove that the loader clears the message: a file of another kind is
    // refused without an error text, unlike a damaged grid file.
    QString error = QStringLiteral("unset");
    EXPECT_EQ(grid.LoadGridFile(path, &error), 0);
    EXPECT_TRUE(error.isEmpty());
    ExpectKeeper(grid);
}

TEST_F(GridFileTest, FileTruncatedAnywhereIsRefusedAndGridKept)
{
    const QString path = Path("cut.grid");
    // Tries every length from 0 to 841, so the cut falls once inside each field, down to the last
    // byte of the merge record. Cuts below 16 fall within the magic, where the message is left
    // unchecked.
    for (int n = 0; n < m_fixture.size(); ++n) {
        ASSERT_TRUE(WriteAll(path, m_fixture.left(n)));
        CGridCtrl grid;
        FillKeeper(grid);
        QString error;
        ASSERT_EQ(grid.LoadGridFile(path, &error), 0) << "cut at " << n;
        ExpectKeeper(grid);
        if (n >= 16) { // past the magic a short file is a read error
            EXPECT_EQ(error, QStringLiteral("Unable to load grid data")) << "cut at " << n;
        }
    }
}

TEST_F(GridFileTest, HostileValuesAreRefusedOrKeptInsideTheGrid)
{
    // With the title at 124 and 10 bytes long, the column count is at 134, the row count at 138
    // and the height of row 0 at 142.
    const int countsAt = 124 + 10; // column count, then row count
    const int mergeAt = m_fixture.size() - 20;
    // Stores an int with the low byte first. The cast to uint32_t makes the shifts well defined
    // for negative values, so -1 becomes ff ff ff ff.
    auto setInt = [](QByteArray& b, int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> edit;
        // Expected return of LoadGridFile: 0 when the file must be refused, 1 when the odd value
        // is tolerated.
        int result;
    };
    // Counts that promise more data than the file holds are refused; odd merge corners, a negative
    // merge count and a negative height are tolerated. With a row count of 3, the third row would
    // have to come out of the 20 merge bytes. The huge merge count is chosen with 16-byte records
    // in mind: 0x10000000 * 16 is 2^32, which becomes 0 in 32-bit arithmetic and would slip past a
    // size check done that way.
    const Case cases[] = {
        {"huge row count", [&](QByteArray& b) { setInt(b, countsAt + 4, 0x7FFFFFFF); }, 0},
        {"huge column count", [&](QByteArray& b) { setInt(b, countsAt, 1 << 20); }, 0},
        {"more cells than bytes", [&](QByteArray& b) { setInt(b, countsAt + 4, 3); }, 0},
        {"title longer than the file",
         [&](QByteArray& b) {
             // A length byte of 0xFF leads to a 16-bit length, and 0xFFFF there leads to a 32-bit
             // one, here 0x7FFFFF00 characters.
             b.replace(124, 4, QByteArray::fromHex("fffeffff"));
             b.insert(128, QByteArray::fromHex("ffff00ffff7f"));
         },
         0},
        {"huge merge count", [&](QByteArray& b) { setInt(b, mergeAt, 0x10000000); }, 0},
        {"negative merge count", [&](QByteArray& b) { setInt(b, mergeAt, -1); }, 1},
        {"inverted merge", [&](QByteArray& b) { setInt(b, mergeAt + 4 + 12, 0); }, 1},
        {"overlapping merges",
         [&](QByteArray& b) {
             // The second 16-byte record is appended along with the raised count, so the file is
             // complete and only the overlap is unusual.
             setInt(b, mergeAt, 2);
             b.append(QByteArray::fromHex("01000000000000000100000001000000"));
         },
         1},
        {"merge reaching past the grid is clipped",
         [&](QByteArray& b) {
             setInt(b, mergeAt + 4 + 8, 99);
             setInt(b, mergeAt + 4 + 12, 99);
         },
         1},
        {"merge wholly outside is skipped",
         [&](QByteArray& b) {
             setInt(b, mergeAt + 4, 7);
             setInt(b, mergeAt + 8, 7);
             setInt(b, mergeAt + 12, 9);
             setInt(b, mergeAt + 16, 9);
         },
         1},
        {"negative row height is ignored", [&](QByteArray& b) { setInt(b, countsAt + 8, -3); }, 1},
    };
    const QString path = Path("h.grid");
    for (const Case& c : cases) {
        QByteArray bytes = m_fixture;
        c.edit(bytes);
        ASSERT_TRUE(WriteAll(path, bytes));
        CGridCtrl grid;
        FillKeeper(grid);
        EXPECT_EQ(grid.LoadGridFile(path), c.result) << c.name;
        if (c.result == 0) {
            ExpectKeeper(grid);
        } else {
            // An accepted file replaces the old contents, and whatever merges remain must lie
            // inside the 2 x 3 grid, since later code uses them to reach cells.
            EXPECT_EQ(grid.GetRowCount(), 2) << c.name;
            for (const CCellRange& r : grid.GetMergedRanges())
                EXPECT_TRUE(grid.IsValid(r)) << c.name;
        }
    }
}

// Merge records are kept as stored and clipped only where they are used: each hand-made merge
// section after the cells of the 2 x 3 fixture loads, gives the blocks inside the grid, and
// saves back byte for byte.
TEST_F(GridFileTest, MergeRecordsAreKeptAsStored)
{
    // Drops the count (4 bytes) and the single record (16), so that each merge section can be
    // joined to the same cells.
    const QByteArray cells = m_fixture.left(m_fixture.size() - 20); // up to the merge count
    struct Case
    {
        const char* fixture;
        std::vector<CCellRange> blocks;
        // True when the load is expected to succeed and still leave a status message about the
        // overlap; the other cases must leave the status empty.
        bool overlap;
    };
    const Case cases[] = {
        {"merges_whole_grid.hex", {CCellRange(0, 0, 1, 2)}, false},
        {"merges_partly_outside.hex", {CCellRange(1, 1, 1, 2)}, false},
        {"merges_negative_corners.hex", {CCellRange(0, 0, 1, 1)}, false},
        {"merges_inverted.hex", {}, false},
        {"merges_outside.hex", {}, false},
        {"merges_overlapping.hex", {CCellRange(1, 1, 1, 2)}, true}, // the later record wins
        {"merges_negative_count.hex", {}, false},
    };
    const QString path = Path("m.grid");
    const QString saved = Path("saved.grid");
    for (const Case& c : cases) {
        const QByteArray merges = ReadHexFixture(FixturePath(c.fixture));
        ASSERT_FALSE(merges.isEmpty()) << c.fixture;
        const QByteArray file = cells + merges;
        ASSERT_TRUE(WriteAll(path, file));
        CGridCtrl grid;
        QString error, status;
        ASSERT_EQ(grid.LoadGridFile(path, &error, &status), 1) << c.fixture << " " << error.toStdString();
        EXPECT_EQ(grid.GetMergedRanges(), c.blocks) << c.fixture;
        EXPECT_EQ(!status.isEmpty(), c.overlap) << c.fixture << " " << status.toStdString();
        for (const CCellRange& block : grid.GetMergedRanges())
            EXPECT_GT(grid.GetMergedWidth(block.minRow, block.minCol), 0) << c.fixture;
        ASSERT_EQ(grid.SaveGridFile(saved), 1) << c.fixture;
        // Compares with the stored records, not with the clipped blocks, so corners outside the
        // grid must come back unchanged.
        EXPECT_EQ(ReadAll(saved), file) << c.fixture;
    }

    // Once the blocks change, the grid is saved as it is: the records give way to its blocks.
    ASSERT_TRUE(WriteAll(path, cells + ReadHexFixture(FixturePath("merges_whole_grid.hex"))));
    CGridCtrl grid;
    ASSERT_EQ(grid.LoadGridFile(path), 1);
    // Removing the whole-grid block and merging (1, 1) to (1, 2) gives the same block as the main
    // fixture. The full byte match also shows that merging and unmerging leave the texts and
    // formats of covered cells alone.
    grid.UnmergeCells(0, 0, 1, 2);
    grid.MergeCells(1, 1, 1, 2);
    ASSERT_EQ(grid.SaveGridFile(saved), 1);
    EXPECT_EQ(ReadAll(saved), m_fixture);
}

// A negative row, column or merge count means no entries.
TEST_F(GridFileTest, NegativeCountsMeanNoEntries)
{
    // Builds everything up to the counts. No row data follows, so a loader that took a negative
    // count for a large one, or expected cells for three columns without rows, would run out of
    // bytes.
    const auto header = [] {
        GridBytes b;
        b.Str(QStringLiteral("QVGRID")).Font(-16, 400, 134, 0, QStringLiteral("A"));
        b.Int(0).Int(0).Int(0).Int(3).Str(QString());
        return b;
    };
    struct Case
    {
        const char* name;
        int32_t cols, rows, merges;
    };
    const Case cases[] = {
        {"no columns, no rows", -1, -1, 0},
        {"no rows of three columns", 3, -5, 0},
        {"negative merge count", -7, 0, INT32_MIN},
    };
    const QString path = Path("n.grid");
    for (const Case& c : cases) {
        GridBytes b = header();
        b.Int(c.cols).Int(c.rows).Int(c.merges);
        ASSERT_TRUE(WriteAll(path, b.Bytes()));
        CGridCtrl grid;
        QString error;
        ASSERT_EQ(grid.LoadGridFile(path, &error), 1) << c.name << " " << error.toStdString();
        EXPECT_EQ(grid.GetRowCount(), 1) << c.name; // the fixed row and column only
        EXPECT_EQ(grid.GetColumnCount(), 1) << c.name;
        EXPECT_TRUE(grid.GetMergedRanges().empty()) << c.name;
    }
}

TEST_F(GridFileTest, FailedSaveLeavesTheOldFile)
{
    const QString path = Path("keep.grid");
    ASSERT_TRUE(WriteAll(path, m_fixture));

    // A grid too big for the file-size limit: the write fails half-way.
    CGridCtrl big;
    // 1000 cells at 92 bytes of font and 12 of colours and format alone come to over 100,000
    // bytes, far beyond the 8192-byte limit set below.
    big.SetColumnCount(20);
    big.SetRowCount(50);
    struct rlimit old
    {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that SaveGridFile can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const int result = big.SaveGridFile(path, &error);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // the checks, ahead of any further file writing by this or later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, QStringLiteral("Unable to save grid list"));
    EXPECT_EQ(ReadAll(path), m_fixture);
    // The old file must be the only one in the folder, so a partly written temporary file left
    // behind would fail here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.grid")});

    // A folder that does not exist: refused at once.
    EXPECT_EQ(big.SaveGridFile(Path("no/such/folder.grid"), &error), 0);
    EXPECT_FALSE(error.isEmpty());
}
