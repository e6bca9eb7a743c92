#pragma once
// The media objects' globals; defined, with every other engine object, in
// app/Globals.cpp in construction order.

class GDShow;

extern GDShow g_Movie;
