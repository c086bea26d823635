#pragma once

#include <QString>

QString HelpText();        // the Help button's three paragraphs
QString PictureTimeText(); // the "?" button beside the picture time
