#pragma once

class MText;

// Keeps a wrapping text at least as high as its lines need at the width it was
// given, so that a column laid out without height-for-width (a centred column of
// fixed width, say) never cuts its last lines.
void keepWrapHeight(MText *text);
