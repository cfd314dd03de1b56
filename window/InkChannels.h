#pragma once
// The channels as the Ink tab and the slider tabs show them: name and colour text, in
// channel order. Fixed texts of the layout, not the plot colours.

#include <array>

struct ChannelLook {
    const char* name;
    const char* color;
};

inline constexpr std::array<ChannelLook, 12> kChannelLooks{{
    {"K", "rgb(0,0,0)"},
    {"C", "rgb(90, 153, 242)"},
    {"M", "rgb(178,28,128)"},
    {"Y", "rgb(204,204,0)"},
    {"LC", "rgb(102,204,230)"},
    {"LM", "rgb(255,128,255)"},
    {"LK", "rgb(100,100,100)"},
    {"LLK", "rgb(160,160,160)"},
    {"OR", "rgb(205,135,0)"},
    {"GR", "rgb(0,150,0)"},
    {"V", "rgb(138,0,255)"},
    {"MK", "rgb(0,110,0)"},
}};
