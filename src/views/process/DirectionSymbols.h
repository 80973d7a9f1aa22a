#pragma once

#include <QChar>

// The marks that end the labels of distance, depth and metal-path measurements and the captions of the view tags.
static const QChar surfaceSymbol(0x21D2);
static const QChar depthSymbol(0x21D3);
static const QChar metalPathSymbol(0x21D8);
// Written after depthSymbol for a corrected depth.
static const QChar correctedSymbol(0x22BB);
