// What assistive technology (a screen reader, through AT-SPI) sees of the
// skinned windows: each image button as one named button with a press
// action, and no bare pictures.
#pragma once

namespace velmora::qt {

// Registers the accessible interfaces of the forms and image controls; call
// once the application object exists.
void installAccessibility();

} // namespace velmora::qt
