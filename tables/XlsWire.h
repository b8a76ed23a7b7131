#pragma once

// The messages between CXlsSheetReader and the decoder process that reads an .xls for it
// (korvelantis-decode-xls). Plain bytes, little endian, no toolkit types: the decoder process
// builds without Qt. Each message travels as one frame (see platform/DecoderProcess.h).
//
// Request: tag "XLS1", u64 cells looked at, u32 import rows, u32 import columns, u64 import
//          cells, u64 largest reply, the workbook's path (file-system bytes).
// Reply:   tag "XLSR", u32 status, i32 detail, u8 cut by the cells looked at, u8 has cells,
//          u32 first row, u32 first column, u32 last row, u32 last column (the used range),
//          u32 count, then the cells of the import window (ImportWindow) in any order:
//          u32 row, u32 column, u8 type, and an i64 (Int), the bits of a double (Double) or
//          u32 length and UTF-8 bytes (Text, never empty).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace XlsWire {

inline constexpr uint32_t kRequestTag = 0x31534C58; // "XLS1"
inline constexpr uint32_t kReplyTag = 0x52534C58;   // "XLSR"
inline constexpr size_t kRequestHead = 4 + 8 + 4 + 4 + 8 + 8;
inline constexpr size_t kReplyHead = 4 + 4 + 4 + 1 + 1 + 4 * 4 + 4;

struct Request
{
    uint64_t scanCells = 0;
    uint32_t importRows = 0;
    uint32_t importCols = 0;
    uint64_t importCells = 0;
    uint64_t maxReplyBytes = 0;
    std::string_view path;
};

enum class Status : uint32_t
{
    Ok = 0,
    BadRequest = 1,  // the request did not parse
    NotFound = 2,    // the file could not be opened
    NotWorkbook = 3, // no compound file; detail: the library's code
    NoWorkbook = 4,  // a compound file without a workbook stream
    Crafted = 5,     // the library found the file damaged or crafted
    OutOfMemory = 6, // the library was refused memory
    Damaged = 7,     // any other refusal; detail: the library's code
    Protected = 8,   // the workbook is protected by a password
    NoSheet = 9,     // the workbook has no sheet
    TooLarge = 10,   // the cells would pass the largest reply
    Last = TooLarge,
};

enum class CellType : uint8_t
{
    Int = 1,
    Double = 2,
    Text = 3,
};

// The used range, inclusive.
struct Range
{
    int64_t firstRow = 0, firstCol = 0, lastRow = -1, lastCol = -1;
};

// The part of the used range an import takes: all of it up to the import's rows, columns and
// cells; rows give way first when the cells are too many.
struct Window
{
    int64_t rows = 0, cols = 0;
};

inline Window ImportWindow(const Range& used, int64_t importRows, int64_t importCols, int64_t importCells)
{
    Window w;
    if (used.lastRow < used.firstRow || used.lastCol < used.firstCol)
        return w;
    w.cols = std::min(used.lastCol - used.firstCol + 1, std::max<int64_t>(importCols, 1));
    w.rows = std::min(used.lastRow - used.firstRow + 1, std::max<int64_t>(importRows, 1));
    if (w.rows * w.cols > importCells)
        w.rows = std::max<int64_t>(1, importCells / w.cols);
    return w;
}

inline void Put8(std::string& to, uint8_t v)
{
    to.push_back(char(v));
}

inline void Put32(std::string& to, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        to.push_back(char((v >> (8 * i)) & 0xFF));
}

inline void Put64(std::string& to, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        to.push_back(char((v >> (8 * i)) & 0xFF));
}

inline uint64_t Get(std::string_view from, size_t at, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(uint8_t(from[at + size_t(i)])) << (8 * i);
    return v;
}

inline std::string EncodeRequest(const Request& r)
{
    std::string out;
    Put32(out, kRequestTag);
    Put64(out, r.scanCells);
    Put32(out, r.importRows);
    Put32(out, r.importCols);
    Put64(out, r.importCells);
    Put64(out, r.maxReplyBytes);
    out.append(r.path);
    return out;
}

inline bool ParseRequest(std::string_view bytes, Request& r)
{
    if (bytes.size() <= kRequestHead || Get(bytes, 0, 4) != kRequestTag)
        return false;
    r.scanCells = Get(bytes, 4, 8);
    r.importRows = uint32_t(Get(bytes, 12, 4));
    r.importCols = uint32_t(Get(bytes, 16, 4));
    r.importCells = Get(bytes, 20, 8);
    r.maxReplyBytes = Get(bytes, 28, 8);
    r.path = bytes.substr(kRequestHead);
    return r.path.find('\0') == std::string_view::npos;
}

// The reply's head; `count` cells follow it.
inline std::string ReplyHead(Status status, int32_t detail, bool scanCut, const Range* used, uint32_t count)
{
    std::string out;
    Put32(out, kReplyTag);
    Put32(out, uint32_t(status));
    Put32(out, uint32_t(detail));
    Put8(out, scanCut ? 1 : 0);
    Put8(out, used ? 1 : 0);
    const Range none;
    const Range& r = used ? *used : none;
    for (int64_t v : {r.firstRow, r.firstCol, r.lastRow, r.lastCol})
        Put32(out, uint32_t(std::max<int64_t>(v, 0)));
    Put32(out, count);
    return out;
}

// Reads a reply's cells one by one, refusing anything that does not fit the bytes.
class ReplyReader
{
public:
    explicit ReplyReader(std::string_view bytes) : m_bytes(bytes) {}

    // The head; false when the bytes are no reply.
    bool Head(Status& status, int32_t& detail, bool& scanCut, bool& hasCells, Range& used, uint32_t& count)
    {
        if (m_bytes.size() < kReplyHead || Get(m_bytes, 0, 4) != kReplyTag)
            return false;
        const uint64_t s = Get(m_bytes, 4, 4);
        if (s > uint64_t(Status::Last))
            return false;
        status = Status(s);
        detail = int32_t(uint32_t(Get(m_bytes, 8, 4)));
        scanCut = Get(m_bytes, 12, 1) != 0;
        hasCells = Get(m_bytes, 13, 1) != 0;
        used.firstRow = int64_t(Get(m_bytes, 14, 4));
        used.firstCol = int64_t(Get(m_bytes, 18, 4));
        used.lastRow = int64_t(Get(m_bytes, 22, 4));
        used.lastCol = int64_t(Get(m_bytes, 26, 4));
        count = uint32_t(Get(m_bytes, 30, 4));
        m_at = kReplyHead;
        return true;
    }

    struct Cell
    {
        int64_t row = 0, col = 0;
        CellType type = CellType::Text;
        int64_t integer = 0;
        double number = 0;
        std::string_view text;
    };

    // The next cell; false at a cell that does not parse.
    bool Next(Cell& c)
    {
        if (m_bytes.size() - m_at < 9)
            return false;
        c.row = int64_t(Get(m_bytes, m_at, 4));
        c.col = int64_t(Get(m_bytes, m_at + 4, 4));
        const uint8_t type = uint8_t(Get(m_bytes, m_at + 8, 1));
        m_at += 9;
        switch (type) {
        case uint8_t(CellType::Int):
        case uint8_t(CellType::Double): {
            if (m_bytes.size() - m_at < 8)
                return false;
            const uint64_t bits = Get(m_bytes, m_at, 8);
            m_at += 8;
            c.type = CellType(type);
            c.integer = int64_t(bits);
            static_assert(sizeof(double) == sizeof(uint64_t));
            std::memcpy(&c.number, &bits, sizeof bits);
            return true;
        }
        case uint8_t(CellType::Text): {
            if (m_bytes.size() - m_at < 4)
                return false;
            const uint64_t n = Get(m_bytes, m_at, 4);
            m_at += 4;
            if (n == 0 || n > m_bytes.size() - m_at)
                return false;
            c.type = CellType::Text;
            c.text = m_bytes.substr(m_at, size_t(n));
            m_at += size_t(n);
            return true;
        }
        default: return false;
        }
    }

    // Whether every byte was read.
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};

inline void PutCellHead(std::string& to, uint32_t row, uint32_t col, CellType type)
{
    Put32(to, row);
    Put32(to, col);
    Put8(to, uint8_t(type));
}

} // namespace XlsWire
