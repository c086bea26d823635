/*
 * Three connections tie the two controllers together: the show's running state and pass ends drive
 * folder watching and rescans, and a replaced play list reaches the show. Calling this twice
 * doubles each connection.
 */
#include "app/FollowListedFolders.h"

#include "medialist/MediaListController.h"
#include "slideshow/SlideshowController.h"

void FollowListedFolders(MediaListController& lists, SlideshowController& slideshow) {
    QObject::connect(&slideshow, &SlideshowController::showRunningChanged, &lists,
                     &MediaListController::watchFolders);
    QObject::connect(&slideshow, &SlideshowController::passEnded, &lists,
                     &MediaListController::rescanUnlessWatched);
    QObject::connect(&lists, &MediaListController::playListReplaced, &slideshow,
                     &SlideshowController::playListReplaced);
}
