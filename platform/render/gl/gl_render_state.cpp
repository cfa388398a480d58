/*
 * Applies a draw's render state by comparing it with a remembered copy and making GL calls for the
 * fields that differ.
 */
#include "platform/render/gl/gl_render_state.h"

#include <epoxy/gl.h>

namespace arl::gl {

namespace {

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

void RenderStateSetter::apply(const RenderState& wanted) {
    const bool all = !current_;
    // On the first apply there is nothing to compare with, so `all` forces every call and `was` is
    // a mere placeholder.
    const RenderState was = current_.value_or(wanted);
    if (all || was.depthTest != wanted.depthTest) enable(GL_DEPTH_TEST, wanted.depthTest);
    if (all || was.depthWrite != wanted.depthWrite)
        glDepthMask(wanted.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || was.cullBackFaces != wanted.cullBackFaces)
        enable(GL_CULL_FACE, wanted.cullBackFaces);
    if (all || was.blend != wanted.blend) {
        enable(GL_BLEND, wanted.blend);
        // The blend function stays set while blending is off. Alpha has its own factors: 0.5 drawn
        // over an opaque 1 gives 0.5 * 1 + 1 * (1 - 0.5) = 1.
        if (wanted.blend)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    }
    if (all || was.frontClockwise != wanted.frontClockwise)
        glFrontFace(wanted.frontClockwise ? GL_CW : GL_CCW);
    current_ = wanted;
}

}  // namespace arl::gl
