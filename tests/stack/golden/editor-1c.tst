'1C_Stack'
0.500000             // Grating Periode x in um
2                    // Number of layers
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Superstrat#####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Substrat#####
2                    // #####                    Blaze #####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
6                    // # of polygon points
0.000000 0.000000
0.110000 0.000000
0.125000 1.000000
0.375000 1.000000
0.390000 0.000000
0.500000 0.000000
0.000000             // X0,   RF-Polygon               #####
0.400000             // Distance to previous interface
3                    // #####                      Top #####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.375000             // X0
0.500000             // Z0 RF-Sinus                    #####
0.000000             // Distance to previous interface
