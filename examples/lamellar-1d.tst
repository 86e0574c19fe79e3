'1D_Stack'
1.000000             // Grating Periode x in um
2                    // Number of layers
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
1.000000             // Thickness Superstrat#####
0                    // 'Glass'   *Direct Input*
(1.500000,0.000000)  // Refraction Index
0.500000             // Thickness Substrat#####
1                    // #####                     Film #####
0                    // 'SiO2'   *Direct Input*
(1.460000,0.000000)  // Refraction Index
0.100000             // Thickness thin film     #####
4                    // #####                  Lamella #####
2                    // # of partitions
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
0.500000             // x-coordinate
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
1.000000             // x-coordinate
0.300000 0.000000    // Layer thickness RCWA diskret      #####, Skew Angle
