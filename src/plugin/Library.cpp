// libmercalis.so is made of the layer libraries; this unit only gives the library a source.
