/*
 * Converts one cell at a time, and again only when the column's source text differs from the one
 * before.
 */
#include "report/row_decoder.h"

#include "shared/text_encoding.h"

const std::string& RowDecoder::operator()(const SessionRow& row, std::size_t column) {
    const SessionColumn& c = kSessionColumns[column];
    const std::string& text = row.*c.field;
    if (c.text == ColumnText::DateTime) return text;
    // Both arrays start out empty, so an empty first text returns the empty result without a
    // conversion.
    if (text != from_[column]) {
        from_[column] = text;
        to_[column] = c.text == ColumnText::UserName ? UserNameToUtf8(text) : Cp936ToUtf8(text);
    }
    return to_[column];
}
