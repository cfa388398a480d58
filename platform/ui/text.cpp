#include "platform/ui/text.h"

namespace arl {

void Text::describe(Reflector& r) {
    r("text", text_);
    Graphic::describe(r);
}

}  // namespace arl
