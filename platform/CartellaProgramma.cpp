/*
 * Works out the folder afresh on each call; an unset or empty override falls through to the
 * executable's folder.
 */
#include "platform/CartellaProgramma.h"

#include "platform/Paths.h"

namespace lp {

QString cartellaProgramma()
{
    const QString overridden = qEnvironmentVariable("LOTTIPEL_HOST_DIR");
    if (!overridden.isEmpty())
        return includeTrailingSeparator(overridden);
    return executableFolderWithSeparator();
}

} // namespace lp
