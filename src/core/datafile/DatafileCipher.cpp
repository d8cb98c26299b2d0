#include "DatafileCipher.h"

namespace tarvex {

void DatafileCipher::apply(char* block, qsizetype size, const QByteArray& key, bool oldEncript)
{
    const qsizetype length = key.size();
    if (length == 0 || size <= 0)
        return;
    const char* k = key.constData();
    qsizetype i = oldEncript ? 1 : 0;
    qsizetype position = 0;
    for (; i < size; ++i) {
        block[i] = static_cast<char>(block[i] ^ k[position]);
        if (++position == length)
            position = 0;
    }
}

} // namespace tarvex
