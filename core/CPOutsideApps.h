// Driving other applications of the desktop: finding one by its four-char creator,
// launching it, finding its process, bringing it or the file manager ('MACS') to the
// front, and sending them open, print, reveal and quit events. Every function
// answers false when a platform call fails; none throws.
#pragma once

#include "platform/Desktop.h"

bool LaunchTheApplication(uint32_t creator, bool bringToFront, bool doNotWait);
// process and application may be null.
bool FindTheApplicationProcess(uint32_t creator, ProcessSerialNumber* process, FSSpec* application);
bool FindApplicationWithCreator(uint32_t creator, FSSpec* application);
bool FindApplicationWithCreator(int16_t vRefNum, uint32_t creator, FSSpec* application);
bool ActivateApplication(const ProcessSerialNumber& process);
bool ActivateFinder();
bool QuitTheApplication(const ProcessSerialNumber& process);
bool OpenApplicationItem(const ProcessSerialNumber& process, const FSSpec& file, bool activate);
bool PrintApplicationItem(const ProcessSerialNumber& process, const FSSpec& file, bool activate);
bool OpenFinderItem(const FSSpec& file, bool flag);
bool PrintFinderItem(const FSSpec& file, bool activateFinder);
bool RevealFinderItem(const FSSpec& file, bool activateFinder);

bool PrepareApplicationEvent(const ProcessSerialNumber& process, AEEventID eventID, AppleEvent* event);
bool PrepareFinderEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* event);
bool PrepareApplicationSelectionEvent(const ProcessSerialNumber& process, AEEventID eventID,
                                      AppleEvent* event, AEDescList* list);
bool PrepareFinderListEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* event, AEDescList* list);
bool PrepareFileListEvent(AppleEvent* event, AEDescList* list);
bool PrepareFileSelectionEvent(AppleEvent* event, const FSSpec& folder, AEDescList* list);
bool PrepareFinderSelectionEvent(const FSSpec& folder, AEEventClass eventClass, AEEventID eventID,
                                 AppleEvent* event, AEDescList* list);
bool AddFileToFileListEvent(AppleEvent* event, AEDescList* list, const FSSpec& file);
bool AddFileToFileSelectionEvent(const FSSpec& folder, AppleEvent* event, AEDescList* list,
                                 const FSSpec& file);
bool LaunchFileListEvent(AppleEvent* event, AEDescList* list);
bool LaunchFileSelectionEvent(AppleEvent* event, AEDescList* list);
