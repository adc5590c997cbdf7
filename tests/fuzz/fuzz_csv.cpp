#include "core/Csv.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    kelmo::ByteCsvLine narrow;
    narrow.setSourceString(bytes);
    kelmo::CsvLine wide;
    wide.setSourceString(QString::fromUtf8(bytes));
    // Every field comes from the line, so together they can never be longer than it.
    qsizetype total = 0;
    for (const QByteArray &field : narrow.fieldList())
        total += field.size();
    if (total > bytes.size() || narrow.fieldCount() < 1)
        __builtin_trap();
    return 0;
}
