#pragma once
// The unpacking of "tmp.zip" into the product folder, as the grow tick
// starts it once the window has unfolded onto the progress page.

// Waits for the worker, unpacks the archive it wrote into the install
// folder joined with "\Zorvane\" (the progress events do the deployment),
// and on any failure tells the user what failed and why, leaving the window
// on the progress page.
void UnpackIntoProductFolder();
