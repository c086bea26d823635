#pragma once

class MediaListController;
class SlideshowController;

// A running show keeps up with the listed folders: they are watched while it runs, read again
// at the end of each pass where they cannot all be watched, and when the play list is replaced
// the show goes on from the item where it stood.
void FollowListedFolders(MediaListController& lists, SlideshowController& slideshow);
