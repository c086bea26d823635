/*
 * Builds the texts of the Help button and of the picture-time "?" button.
 */
#include "extras/HelpTexts.h"

namespace {
const QString kContactPage = QStringLiteral("https://www.ambertide.example/contact");
// A CR LF pair twice, giving one empty line between paragraphs.
const QString kParagraphBreak = QStringLiteral("\r\n\r\n");
} // namespace

QString HelpText() {
    // Joins three paragraphs with kParagraphBreak, and the last one ends with kContactPage.
    return QStringLiteral(
               "Most video file formats can be played with this software but not all. If you "
               "are having problems playing a certain video format, make sure you are able to "
               "open in successfully in mpv first. If not able to open in mpv, "
               "please download and install the appropriate codec (using a Google search if "
               "necessary). If you are able to play the file successfully in mpv, you should be "
               "able to play the video in this software.") +
           kParagraphBreak +
           QStringLiteral(
               "In addition to video, this software also supports the display of images.") +
           kParagraphBreak + QStringLiteral("Questions? Please contact Team Ambertide at ") +
           kContactPage;
}

QString PictureTimeText() {
    return QStringLiteral("This software can display images also. If you display images, how "
                          "long would you like them to show before the next video or image is "
                          "shown in the slideshow?");
}
