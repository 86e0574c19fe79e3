'1C_Stack'
2.000000             // Grating Periode x in um
2                    // Number of layers
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Superstrat#####
0                    // 'Al'   *Direct Input*
(1.200000,7.000000)  // Refraction Index
0.000000             // Thickness Substrat#####
4                    // #####                 Parallel #####
0                    // 'Au'   *Direct Input*
(0.500000,3.000000)  // Refraction Index
0.050000             // Thickness thin film     #####
2                    // #####                    Blaze #####
0                    // 'Au'   *Direct Input*
(0.500000,3.000000)  // Refraction Index
3                    // # of polygon points
0.000000 0.000000
1.000000 0.500000
2.000000 0.000000
0.500000             // X0,   RF-Polygon               #####
0.100000             // Distance to previous interface
