#include "ui/CPTable.h"

#include "core/CPNumbers.h"
#include "ui/CPTableHeader.h"

#include <algorithm>
#include <cstring>

// Table array

void CPTableArray::FillDefault(char* at, uint32_t count) const {
    for (uint32_t i = 0; i < count; ++i, at += mItemSize) {
        if (fDefaultItem)
            std::memcpy(at, fDefaultItem, mItemSize);
        else
            std::memset(at, 0, mItemSize);
    }
}

bool CPTableArray::SetTableItem(CPCell cell, const void* item) {
    if (!Contains(cell)) return false;
    SetArrayItem(IndexOf(cell), item);
    return true;
}

bool CPTableArray::GetTableItem(CPCell cell, void* item) const {
    if (!Contains(cell)) return false;
    GetArrayItem(IndexOf(cell), item);
    return true;
}

short CPTableArray::AddColumn() {
    InsertColumns(short(fColumns + 1), 1);
    return fColumns;
}

short CPTableArray::AddRow() {
    InsertRows(short(fRows + 1), 1);
    return fRows;
}

void CPTableArray::InsertColumn(short position) { InsertColumns(position, 1); }
void CPTableArray::RemoveColumn(short position) { RemoveColumns(position, 1); }
void CPTableArray::InsertRow(short position) { InsertRows(position, 1); }
void CPTableArray::RemoveRow(short position) { RemoveRows(position, 1); }

void CPTableArray::Reserve(uint32_t items) {
    if (items <= mCapacity && mItems) return;
    SetCapacity(std::max<uint32_t>(items, mCapacity + mCapacity / 2));
}

// Columns are runs of items: they move as one block.
void CPTableArray::InsertColumns(short position, short count) {
    count = short(std::min<int>(count, INT16_MAX - fColumns));
    if (count <= 0) return;
    position = short(std::clamp<int>(position, 1, fColumns + 1));
    const uint32_t rows = uint32_t(fRows), at = uint32_t(position - 1) * rows, added = rows * uint32_t(count);
    if (added) {
        Reserve(mCount + added);
        char* base = *mItems;
        std::memmove(base + size_t(at + added) * mItemSize, base + size_t(at) * mItemSize, size_t(mCount - at) * mItemSize);
        FillDefault(base + size_t(at) * mItemSize, added);
        mCount += added;
    }
    fColumns = short(fColumns + count);
}

void CPTableArray::RemoveColumns(short position, short count) {
    if (position < 1 || position > fColumns) return;
    count = short(std::min<int>(count, fColumns - position + 1));
    if (count <= 0) return;
    const uint32_t rows = uint32_t(fRows), at = uint32_t(position - 1) * rows, removed = rows * uint32_t(count);
    if (removed) {
        char* base = *mItems;
        std::memmove(base + size_t(at) * mItemSize, base + size_t(at + removed) * mItemSize,
                     size_t(mCount - at - removed) * mItemSize);
        mCount -= removed;
        ShrinkIfSparse();
    }
    fColumns = short(fColumns - count);
}

// Every column gains the rows at the position: one pass from the last column moves
// each block to its new place (new places never lie before old ones).
void CPTableArray::InsertRows(short position, short count) {
    count = short(std::min<int>(count, INT16_MAX - fRows));
    if (count <= 0) return;
    position = short(std::clamp<int>(position, 1, fRows + 1));
    const size_t rows = size_t(fRows), columns = size_t(fColumns), r = size_t(position - 1), n = size_t(count);
    if (columns) {
        Reserve(uint32_t(mCount + columns * n));
        char* base = *mItems;
        const size_t s = mItemSize;
        for (size_t k = columns; k-- > 0;) {
            const size_t from = k * rows, to = k * (rows + n);
            std::memmove(base + (to + r + n) * s, base + (from + r) * s, (rows - r) * s);
            std::memmove(base + to * s, base + from * s, r * s);
            FillDefault(base + (to + r) * s, uint32_t(n));
        }
        mCount += uint32_t(columns * n);
    }
    fRows = short(fRows + count);
}

void CPTableArray::RemoveRows(short position, short count) {
    if (position < 1 || position > fRows) return;
    count = short(std::min<int>(count, fRows - position + 1));
    if (count <= 0) return;
    const size_t rows = size_t(fRows), columns = size_t(fColumns), r = size_t(position - 1), n = size_t(count);
    if (columns) {
        char* base = *mItems;
        const size_t s = mItemSize;
        for (size_t k = 0; k < columns; ++k) {
            const size_t from = k * rows, to = k * (rows - n);
            std::memmove(base + to * s, base + from * s, r * s);
            std::memmove(base + (to + r) * s, base + (from + r + n) * s, (rows - r - n) * s);
        }
        mCount -= uint32_t(columns * n);
        ShrinkIfSparse();
    }
    fRows = short(fRows - count);
}

// Buffer

void* CPTableBuffer::GetWorkItem() {
    if (!fWork) fWork = NewScratch();
    return fWork.get();
}

double CPTableBuffer::ItemToValue(const void*, short) { return 0; }

void CPTableBuffer::ValueToItem(void*, short, double) {}

void CPTableBuffer::SetItemValue(CPCell cell, short line, double value) {
    void* work = GetWorkItem();
    if (!GetTableItem(cell, work)) return;
    ValueToItem(work, line, value);
    SetTableItem(cell, work);
}

double CPTableBuffer::GetItemValue(CPCell cell, short line) {
    void* work = GetWorkItem();
    if (!GetTableItem(cell, work)) return 0;
    return ItemToValue(work, line);
}

double CPTableBuffer::GetColumnTotal(short column, short line) {
    const short row = short(fRowCumul ? GetNbOfRows() - 1 : GetNbOfRows());
    return row < 1 ? 0 : GetItemValue({column, row}, line);
}

double CPTableBuffer::GetColumnCumul(short column, short line) { return GetItemValue({column, GetNbOfRows()}, line); }

double CPTableBuffer::GetRowTotal(short row, short line) {
    const short column = short(fColumnCumul ? GetNbOfColumns() - 1 : GetNbOfColumns());
    return column < 1 ? 0 : GetItemValue({column, row}, line);
}

double CPTableBuffer::GetRowCumul(short row, short line) { return GetItemValue({GetNbOfColumns(), row}, line); }

void CPTableBuffer::AdjustSize(short columns, bool columnTotal, bool columnCumul, short, short rows, bool rowTotal,
                               bool rowCumul, short) {
    fColumnTotal = columnTotal;
    fColumnCumul = columnCumul;
    fRowTotal = rowTotal;
    fRowCumul = rowCumul;
    // The same grid as dropping the first position one at a time, or appending
    // default-filled ones, in one pass.
    if (columns > 0) {
        if (GetNbOfColumns() > columns) RemoveColumns(1, short(GetNbOfColumns() - columns));
        if (GetNbOfColumns() < columns) InsertColumns(short(GetNbOfColumns() + 1), short(columns - GetNbOfColumns()));
    }
    if (rows > 0) {
        if (GetNbOfRows() > rows) RemoveRows(1, short(GetNbOfRows() - rows));
        if (GetNbOfRows() < rows) InsertRows(short(GetNbOfRows() + 1), short(rows - GetNbOfRows()));
    }
}

double VUVTableBuffer::ItemToValue(const void* item, short line) {
    if (line < 1 || line > kLines) return 0;
    double v;
    std::memcpy(&v, static_cast<const char*>(item) + sizeof(double) * size_t(line - 1), sizeof v);
    return v;
}

void VUVTableBuffer::ValueToItem(void* item, short line, double value) {
    if (line < 1 || line > kLines) return;
    std::memcpy(static_cast<char*>(item) + sizeof(double) * size_t(line - 1), &value, sizeof value);
}

// Table

void CPTable::UseBuffer(CPTableBuffer* buffer) {
    fBuffer = buffer;
    UpdateBuffer();
}

bool CPTable::GetBuffer(CPTableBuffer** buffer) {
    if (buffer) *buffer = fBuffer;
    return fBuffer != nullptr;
}

short CPTable::GetNbOfColumns() { return fFirstHeader ? fFirstHeader->GetNbOfHeaders() : 0; }

short CPTable::GetNbOfRows() { return fSecondHeader ? fSecondHeader->GetNbOfHeaders() : 0; }

void CPTable::GetNumContext(short* decimals, bool* thousands) {
    if (decimals) *decimals = 2;
    if (thousands) *thousands = false;
}

void CPTable::GetNumContext(short, short, short* decimals, bool* thousands) { GetNumContext(decimals, thousands); }

void CPTable::BeforeGettingData(short column) {
    if (!fBuffer)
        BeforeEvaluatingData(column);
    else if (!fBufferValid)
        UpdateBuffer();
}

void CPTable::AfterGettingData(short column) {
    if (!fBuffer) AfterEvaluatingData(column);
}

void CPTable::BeforeGettingTotal() {
    if (!fBuffer)
        BeforeEvaluatingTotal();
    else if (!fBufferValid)
        UpdateBuffer();
}

void CPTable::AfterGettingTotal() {
    if (!fBuffer) AfterEvaluatingTotal();
}

void CPTable::BeforeGettingCumul() {
    if (!fBuffer)
        BeforeEvaluatingCumul();
    else if (!fBufferValid)
        UpdateBuffer();
}

void CPTable::AfterGettingCumul() {
    if (!fBuffer) AfterEvaluatingCumul();
}

double CPTable::GetNumData(short column, short row, short line, RGBColor* colour, unsigned char* style,
                           CPHJustif* justif) {
    if (!fBuffer) return EvaluateNumData(column, row, line, colour, style, justif);
    return fBufferValid ? fBuffer->GetItemValue({column, row}, line) : 0;
}

double CPTable::GetNumTotal(short row, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) {
    if (!fBuffer) return EvaluateNumTotal(row, line, colour, style, justif);
    return fBufferValid ? fBuffer->GetRowTotal(row, line) : 0;
}

double CPTable::GetNumCumul(short row, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) {
    if (!fBuffer) return EvaluateNumCumul(row, line, colour, style, justif);
    return fBufferValid ? fBuffer->GetRowCumul(row, line) : 0;
}

void CPTable::FormatValue(double value, short column, short row, unsigned char* text, CPHJustif* justif,
                          bool setJustif) {
    short decimals = 2;
    bool thousands = false;
    GetNumContext(column, row, &decimals, &thousands);
    MacNumToStr(value, text, decimals, thousands);
    if (setJustif && justif) *justif = kCPHJustifRight;
}

// The readers' text: none for exactly 0, else right-justified in the table's format.
void CPTable::ValueToString(double value, short column, short row, unsigned char* text, CPHJustif* justif) {
    if (value == 0.0)
        text[0] = 0;
    else
        FormatValue(value, column, row, text, justif, true);
}

void CPTable::GetStringData(short column, short row, short line, unsigned char* text, RGBColor* colour,
                            unsigned char* style, CPHJustif* justif) {
    ValueToString(GetNumData(column, row, line, colour, style, justif), column, row, text, justif);
}

void CPTable::GetStringTotal(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                             CPHJustif* justif) {
    ValueToString(GetNumTotal(row, line, colour, style, justif), 0, row, text, justif);
}

void CPTable::GetStringCumul(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                             CPHJustif* justif) {
    ValueToString(GetNumCumul(row, line, colour, style, justif), 0, row, text, justif);
}

void CPTable::EvaluateStringTotal(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                                  CPHJustif* justif) {
    const double value = EvaluateNumTotal(row, line, colour, style, justif);
    if (value != 0.0) FormatValue(value, 0, row, text, justif, false);
}

void CPTable::EvaluateStringCumul(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                                  CPHJustif* justif) {
    const double value = EvaluateNumCumul(row, line, colour, style, justif);
    if (value != 0.0) FormatValue(value, 0, row, text, justif, false);
}

unsigned char* CPTable::GetLineName(short, unsigned char* text, RGBColor*) {
    text[0] = 0;
    return text;
}

unsigned char CPTable::GetLineSymbol(short line, RGBColor* colour) {
    unsigned char name[256];
    GetLineName(line, name, colour);
    return name[0] ? name[1] : 0;
}

// Notices

void CPTable::NbOfHeadersChanged(CPTableHeader* header) {
    if (fBuffer) UpdateBuffer();
    if (header == fFirstHeader)
        BroadcastMessage(kCPTableMessage, kCPTableFirstHeaderCountChanged, header);
    else if (header == fSecondHeader)
        BroadcastMessage(kCPTableMessage, kCPTableSecondHeaderCountChanged, header);
}

void CPTable::HeaderChanged(CPTableHeader* header) {
    if (fBuffer) UpdateBuffer();
    if (header == fFirstHeader)
        BroadcastMessage(kCPTableMessage, kCPTableFirstHeaderChanged, header);
    else if (header == fSecondHeader)
        BroadcastMessage(kCPTableMessage, kCPTableSecondHeaderChanged, header);
}

void CPTable::CellChanged(CPCell cell) {
    if (fBuffer) UpdateBufferCell(cell);
    BroadcastMessage(kCPTableMessage, kCPTableCellChanged, &cell);
}

void CPTable::CellsChanged() {
    if (fBuffer) UpdateBuffer();
    BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
}

void CPTable::CellsCleared() {
    fBufferValid = false;
    BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
}

// Buffer maintenance

bool CPTable::AdjustBufferSize(short* columns, bool* columnTotal, bool* columnCumul, short* dataColumns, short* rows,
                               bool* rowTotal, bool* rowCumul, short* dataRows) {
    if (!fBuffer || !fFirstHeader || !fSecondHeader) return false;
    *columns = fFirstHeader->GetNbOfHeaders();
    *columnTotal = fFirstHeader->HasTotalHeader();
    *columnCumul = fFirstHeader->HasCumulHeader();
    *dataColumns = short(*columns - *columnTotal - *columnCumul);
    *rows = fSecondHeader->GetNbOfHeaders();
    *rowTotal = fSecondHeader->HasTotalHeader();
    *rowCumul = fSecondHeader->HasCumulHeader();
    *dataRows = short(*rows - *rowTotal - *rowCumul);
    fBuffer->AdjustSize(*columns, *columnTotal, *columnCumul, *dataColumns, *rows, *rowTotal, *rowCumul, *dataRows);
    return true;
}

void CPTable::UpdateBufferTotaux(short D, bool columnTotal, bool columnCumul, short E, bool rowTotal, bool rowCumul) {
    const short lines = fBuffer->GetNbOfLines();
    for (short line = 1; line <= lines; ++line) {
        if (columnTotal || columnCumul) {
            double running = 0;
            for (short r = 1; r <= E; ++r) {
                double sum = 0;
                for (short c = 1; c <= D; ++c) sum += fBuffer->GetItemValue({c, r}, line);
                if (columnTotal) fBuffer->SetItemValue({short(D + 1), r}, line, sum);
                if (columnCumul) {
                    running += sum;
                    fBuffer->SetItemValue({short(D + (columnTotal ? 2 : 1)), r}, line, running);
                }
            }
        }
        if (rowTotal || rowCumul) {
            double running = 0;
            for (short c = 1; c <= D; ++c) {
                double sum = 0;
                for (short r = 1; r <= E; ++r) sum += fBuffer->GetItemValue({c, r}, line);
                if (rowTotal) fBuffer->SetItemValue({c, short(E + 1)}, line, sum);
                if (rowCumul) {
                    running += sum;
                    fBuffer->SetItemValue({c, short(E + (rowTotal ? 2 : 1))}, line, running);
                }
            }
        }
        if (columnTotal && rowTotal) {
            double grand = 0;
            for (short c = 1; c <= D; ++c) grand += fBuffer->GetItemValue({c, short(E + 1)}, line);
            fBuffer->SetItemValue({short(D + 1), short(E + 1)}, line, grand);
        }
    }
}

bool CPTable::StartUpdate(Shape& s) {
    if (!AdjustBufferSize(&s.columns, &s.columnTotal, &s.columnCumul, &s.dataColumns, &s.rows, &s.rowTotal,
                          &s.rowCumul, &s.dataRows))
        return false;
    BeforeEvaluatingData();
    return true;
}

void CPTable::EvaluateCell(short column, short row, short lines) {
    for (short line = 1; line <= lines; ++line)
        fBuffer->SetItemValue({column, row}, line, EvaluateNumData(column, row, line, nullptr, nullptr, nullptr));
}

void CPTable::FinishUpdate(const Shape& s) {
    AfterEvaluatingData();
    UpdateBufferTotaux(s.dataColumns, s.columnTotal, s.columnCumul, s.dataRows, s.rowTotal, s.rowCumul);
}

void CPTable::UpdateBuffer() {
    Shape s{};
    if (!StartUpdate(s)) return;
    const short lines = fBuffer->GetNbOfLines();
    for (short c = 1; c <= s.dataColumns; ++c) {
        BeforeEvaluatingData(c);
        for (short r = 1; r <= s.dataRows; ++r) EvaluateCell(c, r, lines);
        AfterEvaluatingData(c);
    }
    FinishUpdate(s);
    fBufferValid = true;
}

void CPTable::UpdateBufferColumn(short column) {
    Shape s{};
    if (!StartUpdate(s)) return;
    const short lines = fBuffer->GetNbOfLines();
    BeforeEvaluatingData(column);
    for (short r = 1; r <= s.dataRows; ++r) EvaluateCell(column, r, lines);
    AfterEvaluatingData(column);
    FinishUpdate(s);
}

void CPTable::UpdateBufferRow(short row) {
    Shape s{};
    if (!StartUpdate(s)) return;
    const short lines = fBuffer->GetNbOfLines();
    for (short c = 1; c <= s.dataColumns; ++c) {
        BeforeEvaluatingData(c);
        EvaluateCell(c, row, lines);
        AfterEvaluatingData(c);
    }
    FinishUpdate(s);
}

void CPTable::UpdateBufferCell(CPCell cell) {
    Shape s{};
    if (!StartUpdate(s)) return;
    BeforeEvaluatingData(cell.column);
    EvaluateCell(cell.column, cell.row, fBuffer->GetNbOfLines());
    AfterEvaluatingData(cell.column);
    FinishUpdate(s);
}
