/*
 * Names a label's own fields for the Reflector, with the accepted range of each bounded one, then
 * lets Graphic add its fields.
 */
#include "platform/ui/text.h"

namespace arl {

void Text::describe(Reflector& r) {
    r("text", text_);
    r("fontSize", fontSize_, Domain::between(1.0, 1000.0));
    r("horizontalAlignment", horizontalAlignment_,
      Domain::enumeration("a horizontal alignment", HorizontalAlign::Right));
    r("verticalAlignment", verticalAlignment_,
      Domain::enumeration("a vertical alignment", VerticalAlign::Bottom));
    r("wrap", wrap_);
    Graphic::describe(r);
}

}  // namespace arl
