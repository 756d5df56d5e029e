/*
 * Holds the out-of-line definition of the renderer interface's virtual destructor.
 */
#include "engines/pages/RendererPagine.h"

namespace pagine {

RendererPagine::~RendererPagine() = default;

} // namespace pagine
