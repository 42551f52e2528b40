#include "server/Masking.h"

#include "server/Functions.h"

namespace server {

bool isMaskedFormOf(const QString &incoming, const QString &stored)
{
    if (stored.isEmpty() || incoming.isEmpty())
        return false;
    const QString masked = maskPersonalText(stored);
    if (masked == stored)
        return false;   // the stored value shows in full: nothing is hidden
    return incoming.trimmed() == masked;
}

QString keepUnmasked(const QString &incoming, const QString &stored)
{
    return isMaskedFormOf(incoming, stored) ? stored : incoming;
}

} // namespace server
