// The draw order lives in platform/render/draw_list.hpp, shared by the window and the page; this
// name stays for the code that still includes it from here.
#pragma once

#include "platform/render/draw_list.hpp"
