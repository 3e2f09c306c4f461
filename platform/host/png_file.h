// PNG files of the screen pictures, written with libpng.
#pragma once
#include <string>

#include "platform/host/picture.h"

bool WriteIndexedPng(const std::string& path, const IndexedFrame& frame);
bool WriteRgbPng(const std::string& path, const RgbImage& image);
