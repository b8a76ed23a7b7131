#include "XlsToCells.h"

#include "DecoderMemory.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using XlsWire::Status;

struct Handle
{
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

std::string failure(Status status, int32_t detail = 0)
{
    return XlsWire::ReplyHead(status, detail, false, nullptr, 0);
}

// The library's refusal; a refusal after an allocation was refused reads as out of memory,
// whatever the library made of it.
std::string libraryFailure(int rc);

std::string libraryFailure(int rc)
{
    if (AllocationRefused())
        return failure(Status::OutOfMemory);
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return failure(Status::NotFound);
    case FREEXL_INSUFFICIENT_MEMORY: return failure(Status::OutOfMemory);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return failure(Status::NotWorkbook, rc);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return failure(Status::NoWorkbook);
    case FREEXL_CRAFTED_FILE: return failure(Status::Crafted);
    default: return failure(Status::Damaged, rc);
    }
}

// The cell's value when it shows something; false for an empty cell.
bool isShown(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE: return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return v.value.text_value && *v.value.text_value;
    default: return false;
    }
}

} // namespace

std::string ReadXlsCells(const XlsWire::Request& request)
{
    const std::string path(request.path);
    Handle xls;
    int rc = freexl_open(path.c_str(), &xls.h);
    if (rc != FREEXL_OK)
        return libraryFailure(rc);
    unsigned int info = 0;
    rc = freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info);
    if (rc != FREEXL_OK)
        return libraryFailure(rc);
    if (info == FREEXL_BIFF_OBFUSCATED)
        return failure(Status::Protected);
    unsigned int sheets = 0;
    rc = freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        return libraryFailure(rc);
    if (sheets == 0)
        return failure(Status::NoSheet);
    rc = freexl_select_active_worksheet(xls.h, 0);
    if (rc != FREEXL_OK)
        return libraryFailure(rc);
    unsigned int rows = 0;
    unsigned short cols = 0;
    rc = freexl_worksheet_dimensions(xls.h, &rows, &cols);
    if (rc != FREEXL_OK)
        return libraryFailure(rc);

    // The cells looked at are capped; a sheet whose dimensions reach further is cut.
    bool cut = false;
    unsigned int scanRows = rows;
    if (cols > 0 && uint64_t(rows) * cols > request.scanCells) {
        scanRows = unsigned(request.scanCells / cols);
        cut = true;
    }
    // First the used range, then the cells of the window an import takes of it.
    XlsWire::Range used;
    used.firstRow = used.firstCol = INT64_MAX;
    for (unsigned int r = 0; r < scanRows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(xls.h, r, c, &v);
            if (rc != FREEXL_OK)
                return libraryFailure(rc);
            if (!isShown(v))
                continue;
            used.firstRow = std::min<int64_t>(used.firstRow, r);
            used.firstCol = std::min<int64_t>(used.firstCol, c);
            used.lastRow = std::max<int64_t>(used.lastRow, r);
            used.lastCol = std::max<int64_t>(used.lastCol, c);
        }
    }
    if (used.lastRow < 0)
        return AllocationRefused() ? failure(Status::OutOfMemory)
                                   : XlsWire::ReplyHead(Status::Ok, 0, cut, nullptr, 0);

    const XlsWire::Window window =
        XlsWire::ImportWindow(used, request.importRows, request.importCols, int64_t(request.importCells));
    std::string cells;
    uint32_t count = 0;
    for (int64_t r = used.firstRow; r < used.firstRow + window.rows; ++r) {
        for (int64_t c = used.firstCol; c < used.firstCol + window.cols; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(xls.h, unsigned(r), static_cast<unsigned short>(c), &v);
            if (rc != FREEXL_OK)
                return libraryFailure(rc);
            if (!isShown(v))
                continue;
            if (v.type == FREEXL_CELL_INT) {
                XlsWire::PutCellHead(cells, uint32_t(r), uint32_t(c), XlsWire::CellType::Int);
                XlsWire::Put64(cells, uint64_t(int64_t(v.value.int_value)));
            } else if (v.type == FREEXL_CELL_DOUBLE) {
                uint64_t bits;
                std::memcpy(&bits, &v.value.double_value, sizeof bits);
                XlsWire::PutCellHead(cells, uint32_t(r), uint32_t(c), XlsWire::CellType::Double);
                XlsWire::Put64(cells, bits);
            } else {
                const size_t n = std::strlen(v.value.text_value);
                XlsWire::PutCellHead(cells, uint32_t(r), uint32_t(c), XlsWire::CellType::Text);
                XlsWire::Put32(cells, uint32_t(n));
                cells.append(v.value.text_value, n);
            }
            ++count;
            if (cells.size() + XlsWire::kReplyHead > request.maxReplyBytes)
                return failure(Status::TooLarge);
        }
    }
    if (AllocationRefused())
        return failure(Status::OutOfMemory);
    return XlsWire::ReplyHead(Status::Ok, 0, cut, &used, count) + cells;
}
