#pragma once
// Shows the page-curl generator's messages, also those it held from before
// the application could show a box.

void InstallFlipErrorSink();
