// The serial-number counter as any workstation or a damaged share may leave
// it: a number is taken from it, or it is refused and left as it was.
#include "FuzzInput.h"
#include "printing/SerialCounter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteInput(kSerialCounterName, data, size);
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    const SerialRange range = TakeSerials(path, 3, 999999999, 0);
    QFile file(path);
    const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!range.error.isEmpty() && after != before) __builtin_trap(); // a refused counter is kept
    if (range.error.isEmpty() && after != QByteArray::number(range.first + 3) + "\n") __builtin_trap();
    return 0;
}
